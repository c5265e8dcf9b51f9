// Variables read and written by key or row through the line index kept beside
// their values.
#include "engine/variables.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace kiv;

namespace {

const QString kName = u"索引写し"_qs;

// kName（「key」）
QString Entry(const char* key) { return kName + u"（「"_qs + QString::fromUtf8(key) + u"」）"_qs; }

QString Read(const char* key) {
  bool notFound = false;
  return GetVariable(kName, notFound, u"「"_qs + QString::fromUtf8(key) + u"」"_qs);
}

}  // namespace

// A copied entry starts with the original's line index: a write to either one
// leaves the other reading its own text.
TEST(Variables, CopiedEntriesDoNotShareAStaleIndex) {
  KIVEngine& e = KIV();
  for (const char* key : {"a", "b", "a"}) SetVariable(Entry(key), u"1"_qs);
  ASSERT_EQ(Read("b"), u"1"_qs);
  auto copy = MakeShared<NameTable>();
  copy->CopyFrom(e.GlobalVariables);
  ASSERT_TRUE(copy->Find(kName)->Value.LinesShare());
  ASSERT_EQ(copy->Find(kName)->Value.LinesShare(), e.GlobalVariables.Find(kName)->Value.LinesShare());

  e.LocalVariables = copy;  // the copy is found first
  SetVariable(Entry("a"), u"local"_qs);
  e.LocalVariables.reset();
  EXPECT_EQ(Read("a"), u"1"_qs);
  SetVariable(Entry("b"), u"global, longer"_qs);
  SetVariable(Entry("c"), u"3"_qs);
  e.LocalVariables = copy;
  EXPECT_EQ(Read("a"), u"local"_qs);
  EXPECT_EQ(Read("b"), u"1"_qs);
  EXPECT_EQ(Read("c"), QString());
  e.LocalVariables.reset();
  EXPECT_EQ(e.GlobalVariables.Find(kName)->Text(), u"a=1\r\nb=global, longer\r\nc=3"_qs);
  e.GlobalVariables.Remove(kName);
}
