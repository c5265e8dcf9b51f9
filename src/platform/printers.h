// The printers of this machine: the installed ones through QPrinterInfo, else
// (and headless) one PDF printer writing print-N.pdf into $KIVARO_PRINT_DIR
// (default: the temporary folder).
#pragma once
#include <QString>
#include <QStringList>

class QPrinter;

namespace kiv {

// The installed printers' names, or the one "PDF".
QStringList PrinterNames();
// Points the printer at the named one; an unknown name or the PDF printer
// writes the next print-N.pdf.
void SetUpPrinter(QPrinter& printer, const QString& name);

}  // namespace kiv
