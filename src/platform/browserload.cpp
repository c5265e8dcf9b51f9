// Opens the browser module with the first browser. The web engine is taken as
// not installed when the module or its helper process is missing, and for a
// root process whose sandbox is on: the web engine would end the process then,
// and switching its sandbox off is the user's choice, never ours.
#include "platform/browserbackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QLibraryInfo>
#include <QWidget>
#include <unistd.h>

#include "platform/modules.h"

Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

// The web engine draws through a context shared with every other, which it
// takes from the application. The application makes none of its own (on a
// real display that loads the whole GL driver, a few times the memory of all
// the rest), so the first browser makes it, before the web engine starts, as
// the application would have. Qt exports the setter, declared in its own
// private header only.
void ShareGlContextsFromNowOn() {
  if (QOpenGLContext::globalShareContext()) return;
  auto* shared = new QOpenGLContext(QCoreApplication::instance());
  shared->create();
  qt_gl_set_global_share_context(shared);
}

MakeBrowserBackendFn OpenModule() {
  return reinterpret_cast<MakeBrowserBackendFn>(ModuleSymbol("browser", kMakeBrowserBackendSymbol));
}
#endif

}  // namespace

BrowserBackend* MakeBrowserBackend(QWidget* parent) {
#ifdef KIVARO_BROWSER
  if (!parent || !SandboxAllows() || !HelperProcessPresent()) return nullptr;
  ShareGlContextsFromNowOn();
  if (MakeBrowserBackendFn make = OpenModule()) return make(parent);
#else
  (void)parent;
#endif
  return nullptr;
}

}  // namespace kiv
