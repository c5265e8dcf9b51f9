// Plug-in libraries: a class "Lib.Class" is looked for in the classes built
// into the engine, then in Lib.so under <engine dir>/plugins/, under
// $XDG_DATA_HOME/kivaro/plugins/ and in the program's folder. Nothing is copied
// or registered anywhere; a library, once loaded, stays loaded.
#include "objects/pluginload.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QRegularExpression>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/protection.h"
#include "engine/restext.h"
#include "engine/text.h"
#include "engine/textkit.h"

namespace kiv {

QString ProgramLibraryFolder() {
  const KIVEngine& e = KIV();
  if (!e.MaterialFolder.isEmpty()) return AddBackslash(e.MaterialFolder);
  if (e.ProgramPath.isEmpty()) return QString();
  return AddBackslash(QFileInfo(e.ProgramPath).absolutePath());
}

// The name as written, then lib<name>.so and <name>.so, each in the program's
// folder and then through the system loader's search. A bare name never
// reaches the current folder: dlopen looks there only for a name holding "/".
void* OpenProgramLibrary(const QString& name) {
  if (name.isEmpty()) return nullptr;
  if (name.contains(u'/')) return dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  QString base = name;
  if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive)) base.chop(4);
  const QStringList names{base, QStringLiteral("lib") + base + QStringLiteral(".so"), base + QStringLiteral(".so")};
  const QString folder = ProgramLibraryFolder();
  QStringList tries;
  if (folder.startsWith(u'/'))
    for (const QString& n : names) tries << folder + n;
  tries << names;
  for (const QString& path : tries) {
    if (void* h = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) return h;
  }
  return nullptr;
}

namespace {

class EngineForPlugins : public IKivEngine {
 public:
  void Run(const QString& program) override { KIV().Run(program, 0, QString(), true); }
  void RunFile(const QString& path) override { KIV().RunFile(path, 0, true); }
  void RunComnd(const QString& statement) override { KIV().RunComnd(statement); }
  QString GetFunc(const QString& expression) override { return KIV().GetFunc(expression); }
  QString GetSetInfo(const QString& kind, const QString& content) override {
    return KIV().GetSetInfo(kind, content).toString();
  }
  QString GetObjName(QObject* object) override { return KIV().GetObjName(object); }
  bool ErrMessage(const QString& message, int number, int icon, const QString& program) override {
    return KIV().ErrMessage(message, number, icon, program);
  }
  int GetStatus() override { return KIV().GetStatus(); }
  void DoStop() override { KIV().DoStop(); }
  void DoPause() override { KIV().DoPause(); }
};

// The library file of a prefix: the companion libraries' names of table 211
// (.dll and .ocx read as .so), else the prefix itself.
QString LibraryFileOf(const QString& prefix) {
  QString file = GetResText(211, prefix);
  if (file.isEmpty()) return prefix + QStringLiteral(".so");
  static const QRegularExpression windowsEnding(QStringLiteral("\\.(dll|ocx)$"),
                                                QRegularExpression::CaseInsensitiveOption);
  file.replace(windowsEnding, QStringLiteral(".so"));
  return file;
}

QStringList PluginFolders() {
  QStringList folders;
  folders << QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/");
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  folders << data + QStringLiteral("/kivaro/plugins/");
  const QString program = ProgramLibraryFolder();
  if (!program.isEmpty()) folders << program;
  return folders;
}

// The library's root object when it is a plug-in library of ours; the loader
// checks the identifier (which carries the version) before the factory runs.
IKivPluginLibrary* LoadLibraryAt(const QString& path) {
  QPluginLoader loader(path);
  if (loader.metaData().value(QLatin1String("IID")).toString() != QLatin1String(KivPluginLibrary_iid))
    return nullptr;
  auto* library = qobject_cast<IKivPluginLibrary*>(loader.instance());
  if (!library || library->abiVersion() != KIV_PLUGIN_ABI_VERSION) return nullptr;
  return library;
}

}  // namespace

IKivEngine* PluginEngine() {
  static EngineForPlugins engine;
  return &engine;
}

std::unique_ptr<IKivPlugin> CreatePlugin(const QString& classText) {
  KIVEngine& e = KIV();
  if (!e.PermissionCheckOff && !CheckPermission(PermExternalCode)) return nullptr;
  if (classText.contains(u'@')) {
    // .NET classes have no host here
    RaiseErrorText(QStringLiteral("Kivaro.Plugin.dllが見つかりませんでした。"), 99, IconInformation);
    return nullptr;
  }
  const QString prefix = classText.section(u'.', 0, 0);
  // the prefix becomes a file name: nothing but a plain name is looked for
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
  const QString file = LibraryFileOf(prefix);
  if (!plainName.match(prefix).hasMatch()) {
    RaiseError(606, IconStop, classText);
    return nullptr;
  }
  QString found;
  for (const QString& folder : PluginFolders()) {
    if (QFileInfo::exists(folder + file)) {
      found = folder + file;
      break;
    }
  }
  if (found.isEmpty()) {
    // a companion library is named by its file, any other by its prefix
    RaiseError(606, IconStop, GetResText(211, prefix).isEmpty() ? prefix : file);
    return nullptr;
  }
  IKivPluginLibrary* library = LoadLibraryAt(found);
  std::unique_ptr<IKivPlugin> plugin;
  if (library && library->classes().contains(classText, Qt::CaseInsensitive)) plugin.reset(library->create(classText));
  if (!plugin) {
    RaiseError(603, IconStop, classText);
    return nullptr;
  }
  if (plugin->setKIVClass(PluginEngine()).kind == KivAnswer::NotSupported) RaiseError(607, IconStop, classText);
  return plugin;
}

}  // namespace kiv
