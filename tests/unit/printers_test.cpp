// The printer queries live in a module opened on first use: it must open from
// where the build put it, or every program would see no printer.
#include <gtest/gtest.h>

#include "test_app.h"

#include "objects/devices.h"
#include "platform/printermodule.h"

TEST(PrinterQueries, ModuleOpensAndNamesAtLeastOnePrinter) {
  EnsureApplication();
  EXPECT_TRUE(kiv::PrinterModuleAvailable());
  const QStringList names = kiv::PrinterNames();
  ASSERT_FALSE(names.isEmpty());
  kiv::KivPrinterObject printer;
  EXPECT_FALSE(printer.DriverName().isEmpty());
}
