// Opens the browser module with the first browser. The web engine is taken as
// not installed when the module or its helper process is missing, and for a
// root process whose sandbox is on: the web engine would end the process then,
// and switching its sandbox off is the user's choice, never ours.
#include "platform/browserbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QWidget>
#include <dlfcn.h>
#include <unistd.h>

namespace kiv {

namespace {

#ifdef KIVARO_BROWSER
bool SandboxAllows() {
  if (geteuid() != 0) return true;
  if (qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1")) return true;
  return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

bool HelperProcessPresent() {
  const QString named = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!named.isEmpty()) return QFileInfo(named).isExecutable();
  return QFileInfo(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess"))
      .isExecutable();
}

// The module beside the engine, or one folder up (the test host's folder).
MakeBrowserBackendFn OpenModule() {
  static MakeBrowserBackendFn make = [] () -> MakeBrowserBackendFn {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& path : {here.filePath(QStringLiteral(KIVARO_BROWSER_MODULE)),
                                here.filePath(QStringLiteral("../" KIVARO_BROWSER_MODULE))}) {
      if (!QFileInfo::exists(path)) continue;
      void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) continue;
      if (void* entry = dlsym(handle, kMakeBrowserBackendSymbol)) return reinterpret_cast<MakeBrowserBackendFn>(entry);
    }
    return nullptr;
  }();
  return make;
}
#endif

}  // namespace

BrowserBackend* MakeBrowserBackend(QWidget* parent) {
#ifdef KIVARO_BROWSER
  if (!parent || !SandboxAllows() || !HelperProcessPresent()) return nullptr;
  if (MakeBrowserBackendFn make = OpenModule()) return make(parent);
#else
  (void)parent;
#endif
  return nullptr;
}

}  // namespace kiv
