/*
 * Lists printers and points a printer device at one of them, or at PDF when that cannot be done.
 * The headless test comes before the print module is asked for, so listing and set-up do not load
 * it then.
 */
#include "platform/printers.h"

#include <QGuiApplication>

#include "platform/printmodule.h"
#include "platform/dialogs.h"
#include "platform/modules.h"
#include "platform/printdevice.h"

namespace kiv {

namespace {

const PrintModule* Printing() { return Module<PrintModule>("print"); }

}  // namespace

QStringList PrinterNames() {
  QStringList names;
  if (!IsHeadless() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const PrintModule* m = Printing()) names = m->InstalledPrinters();
  names << QStringLiteral("PDF");  // always there, last
  return names;
}

bool FindPrinter(const QString& name, QString& model) {
  const PrintModule* m = Printing();
  return m && m->FindPrinter(name, model);
}

void SetUpPrinter(PrinterDevice& printer, const QString& name) {
  QString model;
  // A name that is not found, and any name when headless, gives PDF output with no file named yet.
  if (!IsHeadless() && FindPrinter(name, model)) printer.SetPrinter(name);
  else printer.SetPdfFile(QString());
}

}  // namespace kiv
