// The printer queries, as a module of their own: Qt's print support is bound
// when a program first asks about a printer, not by the loader at every start.
// platform/printermodule opens it by path and calls these.
#include <QPrinterInfo>

extern "C" {

Q_DECL_EXPORT void KivPrinterNames(QStringList* names) { *names = QPrinterInfo::availablePrinterNames(); }

// The make and model of the named printer; false when there is no such printer.
Q_DECL_EXPORT bool KivPrinterModel(const QString* name, QString* model) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(*name);
  if (info.isNull()) return false;
  *model = info.makeAndModel();
  return true;
}

}
