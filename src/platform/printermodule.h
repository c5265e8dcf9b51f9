// The printer queries of Qt's print support, through a module of our own
// (src/printsupport) opened on first use: the print support and its
// dependencies are then bound only by a program that asks about a printer.
#pragma once
#include <QString>
#include <QStringList>

namespace kiv {

// Whether the module opened; without it there is no installed printer.
bool PrinterModuleAvailable();
// The installed printers' names (none without the module).
QStringList InstalledPrinterNames();
// The make and model of the named printer; false when there is no such printer.
bool PrinterMakeAndModel(const QString& name, QString& model);

}  // namespace kiv
