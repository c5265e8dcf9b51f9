#include "objects/devices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <string>

#include "menus/comdlg.h"
#include "objects/state.h"
#include "platform/jpconv.h"
#include "platform/lazylib.h"

namespace kiv {

namespace {

struct PrinterModule {
  void (*names)(QStringList*) = nullptr;
  bool (*model)(const QString*, QString*) = nullptr;
};

// The printer module beside the executable, or where it was built.
std::string PrinterModulePath() {
  if (QCoreApplication::instance()) {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kivprinters.so");
    if (QFileInfo::exists(beside)) return QFile::encodeName(beside).toStdString();
  }
  return KIVARO_MODULE_DIR "/kivprinters.so";
}

const PrinterModule* Printers() {
  static const std::string path = PrinterModulePath();
  static LazyLibrary lib(path.c_str());
  static const PrinterModule module = [] {
    PrinterModule m;
    if (!lib.Resolve("KivPrinterNames", m.names) || !lib.Resolve("KivPrinterModel", m.model)) m.names = nullptr;
    return m;
  }();
  return module.names ? &module : nullptr;
}

}  // namespace

QString KivDialogObject::DialogTitle() const { return NarComdlg().DialogTitle; }
void KivDialogObject::SetDialogTitle(const QString& t) { NarComdlg().DialogTitle = t; }
QString KivDialogObject::Filter() const { return NarComdlg().Filter; }
void KivDialogObject::SetFilter(const QString& f) { NarComdlg().Filter = f; }
QString KivDialogObject::FileName() const { return NarComdlg().FileName; }
void KivDialogObject::SetFileName(const QString& f) { NarComdlg().FileName = f; }
bool KivDialogObject::Cancel() const { return NarComdlg().Cancel; }

bool PrinterQueriesAvailable() { return Printers() != nullptr; }

QStringList PrinterNames() {
  QStringList names;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const PrinterModule* printers = Printers()) printers->names(&names);
  if (names.isEmpty()) names << QStringLiteral("PDF");
  return names;
}

QString KivPrinterObject::DeviceName() const {
  const QStringList names = PrinterNames();
  const int i = Objects().CurrentPrinter;
  return i >= 0 && i < names.size() ? names[i] : names.value(0);
}

QString KivPrinterObject::DriverName() const {
  const QString name = DeviceName();
  QString model;
  const PrinterModule* printers = Printers();
  return printers && printers->model(&name, &model) ? model : QStringLiteral("PDF");
}

KivObject* DriveObjectOf(const QString& drive) {
  const QString d = HalfWidthOf(drive).trimmed();
  if (d.isEmpty() || d[0].toUpper() != u'C') return nullptr;
  if (d.size() > 1 && d[1] != u':') return nullptr;
  ObjectState& s = Objects();
  if (!s.DriveObject) s.DriveObject = new KivDriveObject();
  return s.DriveObject;
}

}  // namespace kiv
