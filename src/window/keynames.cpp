/*
 * Translates between key codes, key names and typed characters. Naming a key or typed character
 * also records its code and mask in the shared input state, while BareKeyName and the parser leave
 * that state alone. Typed characters travel as code page 932 numbers, which can coincide with key
 * codes, so they get their own naming rules on top of the key names.
 */
#include "window/keynames.h"

#include "engine/core.h"
#include "platform/codepage.h"
#include "window/eventstate.h"

namespace kiv {

namespace {

struct NamedKey {
  int code;
  const char* name;
};

// Searched by code when naming and by exact, case-sensitive spelling when parsing.
const NamedKey kNamedKeys[] = {
    {8, "BackSpace"}, {9, "Tab"},       {13, "Enter"},      {16, "Shift"}, {17, "Ctrl"},  {18, "Alt"},
    {19, "Pause"},    {27, "Esc"},      {32, "Space"},      {33, "PageUp"}, {34, "PageDown"}, {35, "End"},
    {36, "Home"},     {45, "Insert"},   {46, "Delete"},
};

// Ordered by key code from 37, so the position is the code minus 37.
const char16_t* const kArrows[] = {u"←", u"↑", u"→", u"↓"};

}  // namespace

QString BareKeyName(int code) {
  // These codes equal their characters: 65 is A.
  if (code >= 47 && code <= 90) return QString(QChar(code));
  if (code >= 112 && code <= 123) return u'F' + QString::number(code - 111);
  if (code >= 37 && code <= 40) return QString::fromUtf16(kArrows[code - 37]);
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return QLatin1String(k.name);
  // Keypad codes are shifted onto their characters: 96 becomes 48, giving Num0, and 106 becomes
  // 42, giving Num*.
  if (code >= 96 && code <= 105) return QStringLiteral("Num") + QString(QChar(code - 48));
  if (code >= 106 && code <= 111) return QStringLiteral("Num") + QString(QChar(code - 64));
  // The punctuation keys need different shifts to reach their characters: 186 gives a colon, 188 a
  // comma and 192 an at sign.
  if (code == 186 || code == 187) return QString(QChar(code - 128));
  if (code >= 188 && code <= 191) return QString(QChar(code - 144));
  if (code >= 192 && code <= 223) return QString(QChar(code - 128));
  if (code == 226) return QStringLiteral("_");
  return QString::number(code);
}

namespace {

// Strips a prefix, compared upper-cased when `folded`; true when it was there.
bool TakePrefix(QString& text, const QString& prefix, bool folded) {
  const QString head = text.left(prefix.size());
  if ((folded ? head.toUpper() : head) != prefix) return false;
  text.remove(0, prefix.size());
  return true;
}

}  // namespace

QString KeyCodeToName(int code, int shift) {
  InputStateRecord& s = EventState().InputState;
  s.KeyCode = code;
  s.Shift = shift;
  QString name = BareKeyName(code);
  // Prefixes are prepended innermost first, so code 83 with mask 3 reads コントロール＋シフト＋S, the order
  // KeyNameToCode expects. A modifier key does not prefix itself.
  if ((shift & 1) && code != 16) name.prepend(QStringLiteral("シフト＋"));
  if ((shift & 4) && code != 18) name.prepend(QStringLiteral("オルト＋"));
  if ((shift & 2) && code != 17) name.prepend(QStringLiteral("コントロール＋"));
  return name;
}

void KeyNameToCode(const QString& text, int& code, int& shift) {
  QString rest = text;
  shift = 0;
  if (TakePrefix(rest, QStringLiteral("CTRL+"), true) || TakePrefix(rest, QStringLiteral("コントロール＋"), false))
    shift = 2;
  if (TakePrefix(rest, QStringLiteral("SHIFT+"), true) || TakePrefix(rest, QStringLiteral("シフト＋"), false))
    shift += 1;
  // A text of prefixes alone, or an empty one, counts as recognised with code 0.
  if (rest.isEmpty()) {
    code = 0;
    return;
  }
  for (const NamedKey& k : kNamedKeys)
    if (rest == QLatin1String(k.name)) {
      code = k.code;
      return;
    }
  for (int i = 0; i < 4; ++i)
    if (rest == QStringView(kArrows[i])) {
      code = 37 + i;
      return;
    }
  // 「F」 with no whole number after it is read as the letter F
  if (rest.size() >= 2 && rest.at(0).toUpper() == u'F') {
    bool ok = false;
    // F5 gives 116. The number is not limited to the function keys that BareKeyName names.
    const int n = rest.mid(1).toInt(&ok);
    if (ok && n + 111 <= 32767 && n + 111 >= -32768) {
      code = n + 111;
      return;
    }
  }
  // Only the first character counts here, and lower-case letters fall outside the range: S gives
  // 83, but s leaves the caller's code unchanged.
  const QByteArray bytes = ToCp932(rest.left(1));
  const int c = bytes.isEmpty() ? 0 : (unsigned char)bytes.at(0);
  if (bytes.size() == 1 && c >= 47 && c <= 90) code = c;
}

// Characters whose code is another key's code are named by themselves; the
// codes of the modifier keys and Pause in decimal.
QString TypedCharName(int code) {
  // Called even when its name is dropped below, because it stores the code with mask 0.
  QString name = KeyCodeToName(code, 0);
  if (code >= 16 && code <= 19) return QString::number(code);
  // Here 97 is the letter a, though as a key code it would be Num1.
  if ((code >= 33 && code <= 40) || code == 45 || code == 46 || (code >= 96 && code <= 123))
    return QString(QChar(code));
  if (code >= 161 && code <= 223) return TypedCharText(code);
  return name;
}

int TypedCharCode(QChar c) {
  const QByteArray b = ToCp932(QString(c));
  // A question mark counts only if it was typed; otherwise it is taken as the converter's
  // substitute and the UTF-16 unit is used.
  if (b.size() == 1 && (b.at(0) != '?' || c == u'?')) return (unsigned char)b.at(0);
  // あ is 0x82A0, which becomes -32096 as a signed number.
  if (b.size() == 2) return qint16(((unsigned char)b.at(0) << 8) | (unsigned char)b.at(1));
  return c.unicode();
}

QString TypedCharText(int code) {
  if (code > 0 && code < 128) return QString(QChar(code));
  QByteArray b;
  // The mask undoes the sign, turning -32096 back into 0x82A0 and so into its two bytes.
  const int u = code & 0xFFFF;
  if (u >= 0x100) {
    b.append(char(u >> 8));
    b.append(char(u & 0xFF));
  } else {
    b.append(char(u));
  }
  const QString t = FromCp932(b);
  // Bytes that do not decode to exactly one character are read as a UTF-16 unit, matching the last
  // case of TypedCharCode.
  return t.size() == 1 && t != QStringLiteral("\uFFFD") ? t : QString(QChar(u));
}

}  // namespace kiv
