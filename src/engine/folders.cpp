/*
 * Translates Windows shell folder numbers into Linux paths by way of Qt's standard locations, and
 * places the engine's own folder under the generic data location. Numbers with a Linux counterpart
 * go through one helper that adds the closing separator, while the Windows and system numbers
 * share the engine folder, which is created on demand. No state is kept, so a changed environment
 * shows at the next call.
 */
#include "engine/folders.h"

#include <QDir>
#include <QStandardPaths>

#include "engine/core.h"
#include "engine/textkit.h"

namespace kiv {

// An empty location is handed back before AddBackslash sees it, so a caller can tell a missing
// folder from a real path.
static QString Standard(QStandardPaths::StandardLocation where) {
  QString path = QStandardPaths::writableLocation(where);
  return path.isEmpty() ? QString() : AddBackslash(path);
}

static QString EngineDataFolder() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/.local/share");
  path += QStringLiteral("/kivaro");
  // mkpath also succeeds when the folder exists, so repeating it at each call does no harm.
  QDir().mkpath(path);
  return path;
}

QString GetSpecialFolder(int csidl) {
  switch (csidl) {
    case 0:   // desktop
    case 16:  // desktop folder
      return Standard(QStandardPaths::DesktopLocation);
    case 2:   // programs of the start menu
    case 11:  // start menu
      return Standard(QStandardPaths::ApplicationsLocation);
    case 5:  // documents
      return Standard(QStandardPaths::DocumentsLocation);
    case 7: {  // startup: the XDG autostart folder
      QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
      // The emptiness test keeps "/autostart/" from being returned as a folder below the root.
      return config.isEmpty() ? QString() : config + QStringLiteral("/autostart/");
    }
    case 13:
      return Standard(QStandardPaths::MusicLocation);
    case 14:
      return Standard(QStandardPaths::MoviesLocation);
    case 39:
      return Standard(QStandardPaths::PicturesLocation);
    case 20:
      return Standard(QStandardPaths::FontsLocation);
    case 26:  // application data
    case 28:  // local application data
      return Standard(QStandardPaths::GenericDataLocation);
    case 32:  // internet cache
      return Standard(QStandardPaths::GenericCacheLocation);
    case 36:  // Windows folder
    case 37:  // system folder
      return GetSystemFolder();
    case 40:  // the user's profile
      return Standard(QStandardPaths::HomeLocation);
    case 1:   // internet
    case 3:   // control panel
    case 4:   // printers
    case 10:  // recycle bin
    case 17:  // my computer
    case 18:  // network
      return QStringLiteral("/");
    default:
      return QString();
  }
}

QString GetSystemFolder() { return EngineDataFolder() + u'/'; }

QString GetTempFolder() { return AddBackslash(QDir::tempPath()); }

QString GetWindowsFolder() { return EngineDataFolder(); }

QString GetDriveRoot(int n) {
  if (n != 0) Fail(QStringLiteral("no such drive"));
  return QStringLiteral("/");
}

}  // namespace kiv
