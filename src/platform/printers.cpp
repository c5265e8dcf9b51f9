#include "platform/printers.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"

namespace kiv {

QStringList PrinterNames() {
  QStringList names;
  if (!IsHeadless() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    names = QPrinterInfo::availablePrinterNames();
  names << QStringLiteral("PDF");  // always there, last
  return names;
}

void SetUpPrinter(QPrinter& printer, const QString& name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (!IsHeadless() && !info.isNull()) {
    printer.setPrinterName(name);
    return;
  }
  printer.setOutputFormat(QPrinter::PdfFormat);
}

}  // namespace kiv
