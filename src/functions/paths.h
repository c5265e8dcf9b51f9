// Shortcut files and byte-count texts of the file and path functions.
#pragma once
#include <QString>
#include <QtGlobal>

namespace kiv {

// Writes a shortcut to the target as a desktop entry (a .desktop file) at the
// link path, directly and atomically: a program or anything given arguments
// becomes an application entry (Exec, Path, Icon), a folder or document a link
// entry (URL). Hot key, show command and icon index have no place in such a file.
// False, and nothing written, when the link or target path is empty; false after
// message 999 (exclamation icon) when the file cannot be written.
bool CreateShortcut(const QString& linkPath, const QString& targetPath, const QString& workingFolder,
                    const QString& arguments, const QString& iconFile, int iconIndex, int showCommand,
                    int hotKey);
// The target path stored in a shortcut file; the empty text for an empty link
// path, and after message 999 (exclamation icon) for a file that cannot be read
// or is no shortcut.
QString GetShortcutTarget(const QString& linkPath);

// A byte count as a short size text: "532 バイト" below 1024, then three
// significant digits (cut, not rounded) and KB, MB, GB, TB, PB or EB:
// "1.50 KB", "97.6 KB", "976 KB", "0.97 MB".
QString FormatByteSize(qint64 bytes);

}  // namespace kiv
