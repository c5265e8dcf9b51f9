// INI files ("[section]" lines and "key=value" lines) in code page 932, read and
// written the way the Windows profile-string calls do it:
// - section and key names compare without regard to letter case; the first
//   section of a name and the first key of a name in it count;
// - blanks around names and values are dropped, a value in a pair of single or
//   double quotes loses them; lines beginning with ";" are comments;
// - a write replaces the key's line in place, adds a missing key after the last
//   line of its section and a missing section at the end of the file, and
//   creates the file when it does not exist.
// Values have no length limit. Every change is written through a temporary file
// and a rename, with CRLF line ends; the lines the change does not touch keep
// their bytes. Paths may use "\" or "/".
#pragma once
#include <QString>

namespace kiv {

// False when the file, the section or the key does not exist (value untouched).
bool IniReadString(const QString& path, const QString& section, const QString& key, QString& value);
// True when the file holds key=value in the section afterwards.
bool IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value);
// Removes the key's line; true also when there was nothing to remove.
bool IniDeleteKey(const QString& path, const QString& section, const QString& key);
// Removes the section's header and every line up to the next section; true also
// when there was nothing to remove.
bool IniDeleteSection(const QString& path, const QString& section);

}  // namespace kiv
