// The text conversions of the Japanese system: full and half width, hiragana
// and katakana, upper and lower case. Text in, text out; nothing here knows the
// language.
#pragma once
#include <QString>

namespace kiv {

// Every half-width character that has a full-width form becomes it: printable
// ASCII to U+FF01…U+FF5E, the space to U+3000, half-width katakana and their
// punctuation to full-width ones (a kana followed by ﾞ or ﾟ that takes the mark
// becomes one character: ｶﾞ → ガ, ﾊﾟ → パ, ｳﾞ → ヴ). The backslash always
// becomes "￥", as on the Japanese system where 0x5C is the yen sign.
QString FullWidthOf(const QString& text);

// The reverse: full-width ASCII forms, U+3000, full-width katakana (voiced ones
// as a kana and ﾞ or ﾟ) and the punctuation 。「」、・ー゛゜ become half-width;
// "￥" always becomes the backslash. Hiragana, kanji and katakana without a
// half-width form (ヮ ヰ ヱ ヵ ヶ) stay.
QString HalfWidthOf(const QString& text);

// Full-width katakana ァ…ン and ヽヾ become hiragana; ヴ ヵ ヶ, which have no
// hiragana on the Japanese system, and half-width katakana stay.
QString HiraganaOf(const QString& text);
// Hiragana ぁ…ゖ and ゝゞ become full-width katakana.
QString KatakanaOf(const QString& text);

// Letter case by the simple (one character to one character) mapping, the
// full-width Latin letters included.
QString UpperCaseOf(const QString& text);
QString LowerCaseOf(const QString& text);

}  // namespace kiv
