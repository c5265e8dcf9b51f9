// The print module's table (libkivprint.so, on Qt Print Support).
#pragma once
#include <QStringList>

#include "platform/moduleentry.h"
#include "platform/printdevice.h"

namespace kiv {

struct PrintModule {
  PrinterDevice* (*MakePrinterDevice)();
  // the system's printers
  QStringList (*InstalledPrinters)();
  // True when the system has the printer; `model` its make and model.
  bool (*FindPrinter)(const QString& name, QString& model);
};

}  // namespace kiv
