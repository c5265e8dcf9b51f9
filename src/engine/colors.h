// The language's colours: a 32-bit number with red in the low byte, green in the
// next and blue in the third; a system colour has the top bit set and its
// element's index in the low byte. As text: "&h" and RRGGBB, red first, or "&h"
// and the eight digits of a system colour.
#pragma once
#include <QString>

namespace kiv {

// The colour of a colour expression: the expression is evaluated; a colour name
// (resource table 206, also with a last 色 or いろ left off) stands for its value;
// then "&h" and eight digits is the number itself, "&h" and RRGGBB a colour,
// "#" and a number a raw colour number, 0–15 the palette, 16–22 the system
// colours, anything else black. Names of an outer EvalWithResNames do not apply.
qint32 ParseColor(QString& expression);
inline qint32 ParseColor(const QString& expression) {
  QString e = expression;
  return ParseColor(e);
}

// "&h" and RRGGBB in upper case; a negative (system) colour "&h" and its eight digits.
QString ColorToHex(qint32 colour);

// The colour number of "&h…" text, of "#" and a number, or of a palette or
// system-colour number, as ParseColor reads an evaluated value; 0 for anything else.
qint32 ColorOfText(const QString& text);

}  // namespace kiv
