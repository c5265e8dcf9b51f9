// The registry and INI files as the language sees them: root-key names, values
// in their text forms, listings with the language's messages, guarded writes.
// Root keys are the RegRoot numbers of platform/registry.h (0: none).
#pragma once
#include <QString>
#include <QStringList>

#include "platform/registry.h"

namespace kiv {

// The root key of a name (HKEY_CLASSES_ROOT … HKEY_DYN_DATA); the caller's text
// is upper-cased. An unknown name raises message 32 (stop icon) and gives 0.
int RootKeyOf(QString& name);

// Splits "HKEY_CURRENT_USER\Software\A\B": the root name before the first "\",
// the sub-key between the first and the last "\" (empty when they are one), the
// value name after the last. False when the text holds no "\".
bool SplitRegistryValuePath(const QString& text, QString& rootName, QString& subKey, QString& valueName);
// Splits a key text at its first "\": the root name and the sub-key path. False
// when the text holds no "\".
bool SplitRegistryKeyPath(const QString& text, QString& rootName, QString& subKey);

// A value in the language's text form: strings up to their first NUL (nothing
// expanded); a DWORD in unsigned decimal; a multi-string as its strings, each
// followed by CRLF; any other type as its bytes in decimal joined by ",".
QString RegValueText(const RegValueData& value);
// The bytes a text stands for under a value type: 4 a number (rounded, halves to
// even; false outside the signed 32-bit range), 3 a ListText of bytes (an item
// that is no number from 0 to 255 gives 0), 7 one string per CRLF line, any
// other type the text. False when the text gives no value of the type.
bool RegValueFromText(const QString& text, int type, RegValueData& value);

// The value as text; the default when the key or the value cannot be read.
// The fourth argument is not used.
QString RegRead(int root, const QString& subKey, const QString& valueName, const QString& unused,
                const QString& defaultValue);
// The key's value names in their order, the unnamed value as "(既定)"; a key that
// cannot be opened raises message 32 (exclamation icon) and gives no names.
QStringList RegValueNames(int root, const QString& subKey);
// The key's sub-key names in the registry's order; errors as RegValueNames.
QStringList RegSubKeyNames(int root, const QString& subKey);
// Stores the data as a value of the type (RegValueFromText), creating the key
// when needed; asks the permission gate (category 0) unless PermissionCheckOff.
// True only when the value was stored.
bool RegWriteTyped(int root, const QString& subKey, const QString& valueName, const QString& data, int type);
// RegWriteTyped with the string type; an empty name is the key's unnamed value.
bool RegWriteString(int root, const QString& subKey, const QString& valueName, const QString& data);

// The key's value in the INI file; the default when the file, section or key is absent.
QString ReadIniString(const QString& section, const QString& key, const QString& path,
                      const QString& defaultValue);

}  // namespace kiv
