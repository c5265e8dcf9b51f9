// The printers of this machine: the installed ones through QPrinterInfo (not
// headless), then the PDF printer.
#pragma once
#include <QString>
#include <QStringList>

class QPrinter;

namespace kiv {

// The installed printers' names, then the PDF printer.
QStringList PrinterNames();
// Points a dialog's printer at the named one; an unknown name or the PDF
// printer makes it a PDF printer (what prints and where is the print service's).
void SetUpPrinter(QPrinter& printer, const QString& name);

}  // namespace kiv
