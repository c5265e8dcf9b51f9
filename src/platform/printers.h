// The printers of this machine: the installed ones through QPrinterInfo (not
// headless), then the PDF printer.
#pragma once
#include <QString>
#include <QStringList>

namespace kiv {

class PrinterDevice;

// The installed printers' names, then the PDF printer.
QStringList PrinterNames();
// True when the system has the named printer; `model` its make and model.
bool FindPrinter(const QString& name, QString& model);
// Points a dialog's printer at the named one; an unknown name or the PDF
// printer makes it a PDF printer (what prints and where is the print service's).
void SetUpPrinter(PrinterDevice& printer, const QString& name);

}  // namespace kiv
