// Key codes and key names: virtual-key codes with a mask (1 Shift, 2 Ctrl,
// 4 Alt) and the language's names for them (Enter, コントロール＋S …).
#pragma once
#include <QString>

namespace kiv {

// The name of a key without its prefixes; nothing is stored.
QString BareKeyName(int code);
// The name of a key; also stores code and mask as the last key's.
QString KeyCodeToName(int code, int shift);
// Parses a name with its Ctrl and Shift prefixes. `shift` is always set,
// `code` only when a key was recognised.
void KeyNameToCode(const QString& text, int& code, int& shift);
// The name of a typed character in 「…に<key>を入力」; stores the code with no mask.
QString TypedCharName(int code);
// The code a typed character carries: its code page 932 code (a double-byte
// one as a signed 16-bit number), else its UTF-16 unit.
int TypedCharCode(QChar c);
// The character a typed code stands for (the inverse of TypedCharCode).
QString TypedCharText(int code);

}  // namespace kiv
