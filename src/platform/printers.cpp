#include "platform/printers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"

namespace kiv {

QStringList PrinterNames() {
  QStringList names;
  if (!IsHeadless() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    names = QPrinterInfo::availablePrinterNames();
  if (names.isEmpty()) names << QStringLiteral("PDF");
  return names;
}

void SetUpPrinter(QPrinter& printer, const QString& name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (!IsHeadless() && !info.isNull()) {
    printer.setPrinterName(name);
    return;
  }
  QString folder = qEnvironmentVariable("KIVARO_PRINT_DIR");
  if (folder.isEmpty()) folder = QDir::tempPath();
  int n = 1;
  while (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("print-%1.pdf").arg(n)))) ++n;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("print-%1.pdf").arg(n)));
}

}  // namespace kiv
