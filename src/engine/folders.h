// The system's folders and drive roots, as Linux has them. Every folder that is
// returned ends in "/", except the Windows folder.
#pragma once
#include <QString>

namespace kiv {

// The folder of a shell folder number (CSIDL): the XDG folders (desktop,
// documents, music, pictures, videos, home, application menus, autostart,
// application data, cache, fonts), the engine's data folder for the Windows
// and system folders; "/" for a folder that has no place in the file system
// (printers, control panel, network …); empty text for a number Linux has no
// folder for (favourites, send-to …).
QString GetSpecialFolder(int csidl);
// The engine's own data folder ($XDG_DATA_HOME/kivaro/), made when missing.
QString GetSystemFolder();
// QDir::tempPath() with a trailing "/".
QString GetTempFolder();
// The same folder as GetSystemFolder, without the trailing "/".
QString GetWindowsFolder();
// Entry n (from 0) of the drive roots: Linux has the one root "/". An index
// beyond it fails back to the caller (EngineFailure).
QString GetDriveRoot(int n);

}  // namespace kiv
