/*
 * Converts width and kana one UTF-16 unit at a time, and letter case by whole code points. One
 * table of half-width kana serves both directions: FullWidthOf indexes it, while HalfWidthOf
 * searches it through HalfKanaOf. Both get the marked kana from VoicedOf and SemiVoicedOf, which
 * rely on the order of the kana in Unicode. Characters outside the handled ranges are copied as
 * they are.
 */
#include "platform/jpconv.h"

#include <QChar>
#include <iterator>

namespace kiv {
namespace {

constexpr char16_t kHalfKanaFirst = 0xFF61, kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoiced = 0xFF9E, kHalfSemiVoiced = 0xFF9F;
constexpr char16_t kIdeographicSpace = 0x3000, kFullYen = 0xFFE5;
constexpr char16_t kFullAsciiFirst = 0xFF01, kFullAsciiLast = 0xFF5E, kFullAsciiOffset = 0xFEE0;

// The full-width form of every half-width katakana and punctuation mark, from ｡ (U+FF61) to ﾟ (U+FF9F).
constexpr char16_t kHalfKanaToFull[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
// The table is indexed by the distance from U+FF61, so it needs exactly 63 entries; a gap would
// shift every kana after it.
static_assert(std::size(kHalfKanaToFull) == kHalfKanaLast - kHalfKanaFirst + 1);

bool IsHalfKana(char16_t c) { return c >= kHalfKanaFirst && c <= kHalfKanaLast; }

// The voiced form of a full-width kana (ガ for カ, ヴ for ウ); 0 when it has none
// on the Japanese system.
char16_t VoicedOf(char16_t k) {
  if (k == u'ウ') return u'ヴ';
  // Plain and voiced kana alternate from カ on, but the small ッ breaks the rhythm, so the parity is
  // counted anew from ツ. テ is 2 after ツ, even, and gives デ; counted from カ it would be 27, odd,
  // and be missed.
  const bool kaToTo = k >= u'カ' && k <= u'ト' && k != u'ッ' && (k <= u'ヂ' ? (k - u'カ') % 2 == 0 : (k - u'ツ') % 2 == 0);
  // This row runs in threes, ハ バ パ, so a plain kana is a multiple of 3 from ハ, its voiced form is
  // one further and its semi-voiced form two.
  const bool haRow = k >= u'ハ' && k <= u'ホ' && (k - u'ハ') % 3 == 0;
  return (kaToTo || haRow) ? char16_t(k + 1) : char16_t(0);
}
char16_t SemiVoicedOf(char16_t k) { return (k >= u'ハ' && k <= u'ホ' && (k - u'ハ') % 3 == 0) ? char16_t(k + 2) : 0; }

// Half-width form(s) of a full-width kana or Japanese punctuation mark; empty when it has none.
QString HalfKanaOf(char16_t c) {
  if (c == 0x3099) return QString(QChar(kHalfVoiced));  // combining marks, as the spacing ones
  if (c == 0x309A) return QString(QChar(kHalfSemiVoiced));
  for (char16_t h = kHalfKanaFirst; h <= kHalfKanaLast; ++h) {
    const char16_t k = kHalfKanaToFull[h - kHalfKanaFirst];
    if (c == k) return QString(QChar(h));
    // ガ is in no table entry; it is found when the loop stands at カ, and gives the two characters
    // ｶ and ﾞ.
    if (const char16_t v = VoicedOf(k); v && c == v) return QString(QChar(h)) + QChar(kHalfVoiced);
    if (const char16_t s = SemiVoicedOf(k); s && c == s) return QString(QChar(h)) + QChar(kHalfSemiVoiced);
  }
  return QString();
}

// Runs `map` over the code points of the text (a surrogate pair is one).
template <class Map> QString MapCodePoints(const QString& text, Map map) {
  QString r;
  r.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t cp = text[i].unicode();
    // A surrogate without its partner is mapped and appended as a single unit.
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    cp = map(cp);
    if (QChar::requiresSurrogates(cp)) {
      r += QChar(QChar::highSurrogate(cp));
      r += QChar(QChar::lowSurrogate(cp));
    } else {
      r += QChar(char16_t(cp));
    }
  }
  return r;
}

}  // namespace

QString FullWidthOf(const QString& text) {
  QString r;
  r.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\\') {
      // Tested before the ASCII range, which would turn 0x5C into U+FF3C instead.
      r += QChar(kFullYen);
    } else if (c == u' ') {
      r += QChar(kIdeographicSpace);
    } else if (c >= 0x21 && c <= 0x7E) {
      r += QChar(char16_t(c + kFullAsciiOffset));
    } else if (IsHalfKana(c)) {
      const char16_t k = kHalfKanaToFull[c - kHalfKanaFirst];
      const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
      // The mark is consumed only when the kana can take it. ｶﾞ becomes ガ, but ｱﾞ becomes ア, and
      // the next round turns the mark into ゛ by itself.
      char16_t marked = 0;
      if (next == kHalfVoiced) marked = VoicedOf(k);
      else if (next == kHalfSemiVoiced) marked = SemiVoicedOf(k);
      if (marked) {
        r += QChar(marked);
        ++i;
      } else {
        r += QChar(k);
      }
    } else {
      r += QChar(c);
    }
  }
  return r;
}

QString HalfWidthOf(const QString& text) {
  QString r;
  r.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == kFullYen) {
      r += u'\\';
    } else if (c == kIdeographicSpace) {
      r += u' ';
    } else if (c >= kFullAsciiFirst && c <= kFullAsciiLast) {
      r += QChar(char16_t(c - kFullAsciiOffset));
    } else if ((c >= 0x3001 && c <= 0x300D) || (c >= 0x3099 && c <= 0x309C) || (c >= 0x30A1 && c <= 0x30FC)) {
      // The ranges only save a search for other text; a character inside them may still lack a
      // half-width form, as 々 (U+3005) does, and is then kept.
      const QString h = HalfKanaOf(c);
      r += h.isEmpty() ? QString(ch) : h;
    } else {
      r += ch;
    }
  }
  return r;
}

QString HiraganaOf(const QString& text) {
  QString r = text;
  for (QChar& ch : r) {
    const char16_t c = ch.unicode();
    // The katakana lie 0x60 above their hiragana: ア U+30A2 becomes あ U+3042.
    if ((c >= u'ァ' && c <= u'ン') || c == u'ヽ' || c == u'ヾ') ch = QChar(char16_t(c - 0x60));
  }
  return r;
}

QString KatakanaOf(const QString& text) {
  QString r = text;
  for (QChar& ch : r) {
    const char16_t c = ch.unicode();
    // This range reaches further than the one in HiraganaOf: ゔ ゕ ゖ become ヴ ヵ ヶ here, and
    // HiraganaOf does not turn them back.
    if ((c >= u'ぁ' && c <= 0x3096) || c == u'ゝ' || c == u'ゞ') ch = QChar(char16_t(c + 0x60));
  }
  return r;
}

QString UpperCaseOf(const QString& text) {
  return MapCodePoints(text, [](char32_t cp) { return QChar::toUpper(cp); });
}

QString LowerCaseOf(const QString& text) {
  return MapCodePoints(text, [](char32_t cp) { return QChar::toLower(cp); });
}

}  // namespace kiv
