// 入力 and 入力２: keys typed into the program's own windows.
#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "engine/core.h"

namespace kiv {

// One key of a key-sending text: a Qt key (0 for a character no key types,
// such as kana), its modifiers and the text it types.
struct KeyStroke {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

// The whole text in the key-sending syntax: characters type themselves, + ^ %
// (Shift, Ctrl, Alt) apply to the next key or a group in ( ), named keys and
// repeats stand in braces ({ENTER}, {a 3}, {+}), ~ is Enter. None when the
// text is not valid: then nothing may be sent.
std::optional<QList<KeyStroke>> ParseSendKeys(const QString& keys);

// Presses the key of each character in turn: its code page 932 code is taken
// as the virtual-key code (upper-case letters and digits press their keys). A
// double-byte character ends the sending there and fails back to the caller
// (EngineFailure).
void SendKeysText(const QString& text);

void CmdSendKeys(StatementRecord& rec);
void CmdSendKeys2(StatementRecord& rec);

}  // namespace kiv
