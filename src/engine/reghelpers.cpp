/*
 * Turns registry values into the language's text and back, and wraps registry and INI access for
 * the commands. Reading goes from the user registry through RegValueText; writing passes the
 * permission gate first, then RegValueFromText, then the registry. A failed read of a single value
 * falls back to the caller's default, while a failed listing raises a message and returns an empty
 * list. The path splitters and RootKeyOf prepare the root, sub-key and value name that the other
 * functions take.
 */
#include "engine/reghelpers.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/protection.h"
#include "engine/textkit.h"
#include "platform/codepage.h"
#include "platform/inifile.h"

namespace kiv {

int RootKeyOf(QString& name) {
  name = name.toUpper();
  int root = RegRootFromName(name);
  if (root == RegNoRoot) RaiseError(32, IconStop, name);
  return root;
}

bool SplitRegistryValuePath(const QString& text, QString& rootName, QString& subKey, QString& valueName) {
  qsizetype first = text.indexOf(u'\\');
  if (first < 0) return false;
  qsizetype last = text.lastIndexOf(u'\\');
  rootName = text.left(first);
  // For "A\B\C" the separators are at 1 and 3, so the sub-key is mid(2, 1) = "B". With a single
  // "\" the two positions are equal and there is no sub-key.
  subKey = last > first ? text.mid(first + 1, last - first - 1) : QString();
  valueName = text.mid(last + 1);
  return true;
}

bool SplitRegistryKeyPath(const QString& text, QString& rootName, QString& subKey) {
  qsizetype first = text.indexOf(u'\\');
  if (first < 0) return false;
  rootName = text.left(first);
  // Later separators stay in the sub-key: "A\B\C" gives root "A" and sub-key "B\C".
  subKey = text.mid(first + 1);
  return true;
}

// ------------------------------------------------------------------ text forms

static QString MultiStringText(QByteArray bytes) {
  // The closing NULs end the value; every NUL before them ends one string.
  while (bytes.endsWith('\0')) bytes.chop(1);
  QString text;
  // The bytes a NUL b NUL NUL are cut to a NUL b above and give "a", CRLF, "b", CRLF.
  for (const QByteArray& s : bytes.split('\0')) text += FromCp932(s) + QStringLiteral("\r\n");
  return text;
}

QString RegValueText(const RegValueData& value) {
  const QByteArray& d = value.Data;
  switch (value.Type) {
    case RegTypeString:
    case RegTypeExpandString: {
      qsizetype nul = d.indexOf('\0');
      return FromCp932(nul < 0 ? d : d.left(nul));
    }
    case RegTypeDword: {
      quint32 n = 0;
      // The lowest byte is stored first, so the loop runs from the highest down: 2C 01 00 00 gives
      // 1 * 256 + 44 = 300. Data shorter than four bytes counts as the low bytes, and none gives
      // 0. The uchar cast keeps bytes above 7F from sign-extending into the higher ones.
      for (qsizetype i = qMin<qsizetype>(d.size(), 4) - 1; i >= 0; --i) n = (n << 8) | uchar(d[i]);
      return QString::number(n);
    }
    case RegTypeMultiString:
      return MultiStringText(d);
    default:
      return BytesToList(d);
  }
}

static char ByteOfItem(const QString& item) {
  double v = 0;
  if (!ParseNumeric(item, v)) return 0;
  v = RoundHalfEven(v);
  // The range is tested after rounding and before the cast: 255.4 becomes 255, while 255.5 rounds
  // to the even 256 and gives 0.
  return (v >= 0 && v <= 255) ? char(int(v)) : char(0);
}

bool RegValueFromText(const QString& text, int type, RegValueData& value) {
  value.Type = quint32(type);
  value.Data.clear();
  if (type == RegTypeDword) {
    qint32 n = 0;
    // Catches a failure in the conversion as well as the range check, so a bad number becomes a
    // false result instead of ending the calling statement.
    bool ok = SkipFailure([&] {
      if (!ToInt32(RoundHalfEven(ToNumber(text)), n)) Fail();
    });
    if (!ok) return false;
    // Lowest byte first, the order RegValueText reads. -1 is stored as FF FF FF FF and reads back
    // as 4294967295.
    for (int i = 0; i < 4; ++i) value.Data.append(char((quint32(n) >> (8 * i)) & 0xFF));
    return true;
  }
  if (type == RegTypeBinary) {
    QString list = text;
    for (const QString& item : ListToArray(list)) value.Data.append(ByteOfItem(item));
    return true;
  }
  if (type == RegTypeMultiString) {
    // every CRLF becomes a NUL, so the lines become the strings
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // NULs go between lines, and the shared append below adds the last. "a", CRLF, "b", CRLF
    // splits into "a", "b" and an empty line, giving a NUL b NUL NUL, so text from RegValueText
    // keeps its strings.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) value.Data.append('\0');
      value.Data += ToCp932(lines[i]);
    }
  } else {
    value.Data = ToCp932(text);
  }
  value.Data.append('\0');
  return true;
}

// ------------------------------------------------------------------ reading and writing

QString RegRead(int root, const QString& subKey, const QString& valueName, const QString& /*unused*/,
                const QString& defaultValue) {
  RegValueData value;
  if (!UserRegistry().ReadValue(root, subKey, valueName, value)) return defaultValue;
  return RegValueText(value);
}

QStringList RegValueNames(int root, const QString& subKey) {
  QStringList names;
  if (!UserRegistry().ValueNames(root, subKey, names)) {
    RaiseError(32, IconExclamation, QString());
    return {};
  }
  // Only the listing carries this label; RegRead and RegWriteTyped hand the value name on
  // unchanged.
  for (QString& n : names)
    if (n.isEmpty()) n = QStringLiteral("(既定)");
  return names;
}

QStringList RegSubKeyNames(int root, const QString& subKey) {
  QStringList names;
  if (!UserRegistry().SubKeyNames(root, subKey, names)) {
    RaiseError(32, IconExclamation, QString());
    return {};
  }
  return names;
}

bool RegWriteTyped(int root, const QString& subKey, const QString& valueName, const QString& data, int type) {
  // PermissionCheckOff is tested first, so no question appears when it is set. The gate comes
  // before the conversion, so a refused write touches nothing.
  if (!KIV().PermissionCheckOff && !CheckPermission(PermRegistry)) return false;
  RegValueData value;
  // Data that does not fit the type stops here, leaving the stored value as it was.
  if (!RegValueFromText(data, type, value)) return false;
  return UserRegistry().WriteValue(root, subKey, valueName, value);
}

bool RegWriteString(int root, const QString& subKey, const QString& valueName, const QString& data) {
  return RegWriteTyped(root, subKey, valueName, data, RegTypeString);
}

QString ReadIniString(const QString& section, const QString& key, const QString& path,
                      const QString& defaultValue) {
  QString value;
  return IniReadString(path, section, key, value) ? value : defaultValue;
}

}  // namespace kiv
