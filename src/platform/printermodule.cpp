/*
 * Answers printer queries through two functions of a separately opened library. Printers looks
 * them up at the first query, and its answer, null included, stands from then on.
 */
#include "platform/printermodule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "platform/lazylib.h"

namespace kiv {

namespace {

struct PrinterModule {
  void (*names)(QStringList*) = nullptr;
  bool (*model)(const QString*, QString*) = nullptr;
};

// The module beside the executable, or where it was built.
std::string PrinterModulePath() {
  // The executable's folder is known only with an application; a first query made before that
  // settles on the build folder for good.
  if (QCoreApplication::instance()) {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kivprinters.so");
    if (QFileInfo::exists(beside)) return QFile::encodeName(beside).toStdString();
  }
  return KIVARO_MODULE_DIR "/kivprinters.so";
}

const PrinterModule* Printers() {
  static const std::string path = PrinterModulePath();
  // The library object keeps the pointer, not a copy, so the path must be static too.
  static LazyLibrary lib(path.c_str());
  static const PrinterModule module = [] {
    PrinterModule m;
    // Both functions or none: a null names marks the whole module as unusable.
    if (!lib.Resolve("KivPrinterNames", m.names) || !lib.Resolve("KivPrinterModel", m.model)) m.names = nullptr;
    return m;
  }();
  return module.names ? &module : nullptr;
}

}  // namespace

bool PrinterModuleAvailable() { return Printers() != nullptr; }

QStringList InstalledPrinterNames() {
  QStringList names;
  if (const PrinterModule* printers = Printers()) printers->names(&names);
  return names;
}

bool PrinterMakeAndModel(const QString& name, QString& model) {
  const PrinterModule* printers = Printers();
  return printers && printers->model(&name, &model);
}

}  // namespace kiv
