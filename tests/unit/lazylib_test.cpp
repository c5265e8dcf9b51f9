// A library opened on first use: its symbols, and how a missing library or
// symbol is reported.
#include <gtest/gtest.h>

#include "platform/lazylib.h"

using namespace kiv;

TEST(LazyLibrary, ResolvesFunctionsOfAnInstalledLibrary) {
  LazyLibrary libm("libm.so.6");
  double (*cosine)(double) = nullptr;
  // Resolve is the first call on libm, so it has to open the library itself; no Open is needed
  // before it.
  ASSERT_TRUE(libm.Resolve("cos", cosine)) << libm.Error();
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(libm.Error().empty());

  // Starts out as a valid pointer, so the null found below must come from the failed Resolve.
  double (*missing)(double) = cosine;
  EXPECT_FALSE(libm.Resolve("no_such_function_here", missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(libm.Error().find("no_such_function_here"), std::string::npos) << libm.Error();
  EXPECT_TRUE(libm.Open()) << "a missing symbol leaves the library open";
}

TEST(LazyLibrary, AMissingLibraryAnswersNullEveryTime) {
  LazyLibrary lib("libkivaro-not-installed.so.1");
  EXPECT_FALSE(lib.Open());
  EXPECT_NE(lib.Error().find("libkivaro-not-installed.so.1"), std::string::npos) << lib.Error();
  void (*f)() = nullptr;
  EXPECT_FALSE(lib.Resolve("anything", f));
  EXPECT_EQ(f, nullptr);
  // A failed Resolve in between does not change the answer of Open.
  EXPECT_FALSE(lib.Open());
}
