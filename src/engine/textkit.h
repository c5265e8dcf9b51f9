// The text toolkit: bracket- and quote-aware searches, the argument cuts,
// enclosing pairs, path pieces, word lists and the engine's reading of numbers.
//
// Positions are 1-based character positions (one UTF-16 unit each); 0 means
// "none". Comparisons are exact unless a mode is taken: 0 exact, 1 ignoring case.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>
#include <span>

namespace kiv {

// The standard bracket set: full-width （）, 「」 and ［］. ASCII brackets
// protect nothing in this set.
inline constexpr QStringView StdOpeners = u"（「［";
inline constexpr QStringView StdClosers = u"）」］";
// The set that BetweenOutside skips: 「」, （） and ASCII ().
inline constexpr QStringView BetweenOpeners = u"「（(";
inline constexpr QStringView BetweenClosers = u"」）)";
// The quote set the engine passes: the ASCII double quote alone.
inline constexpr QStringView DoubleQuote = u"\"";

// ---------------------------------------------------------------- position tests

// True when `position` lies inside a pair of one bracket kind. A kind counts only
// when its opener occurs and openers and closers are balanced in the whole text;
// the opener's own position is inside, the closer's own position outside.
bool IsInsideBrackets(QStringView text, qsizetype position, QStringView openers = StdOpeners,
                      QStringView closers = StdClosers);
// IsInsideBrackets for many positions of one text: openers are counted against
// closers over a growing (or shrinking) prefix, so positions asked in order cost
// one pass in all. Only the kinds whose opener occurs and which balance over the
// whole text protect anything; that is decided once, when the scan is made.
// The text must outlive the scan.
class BracketScan {
 public:
  BracketScan(QStringView text, QStringView openers = StdOpeners, QStringView closers = StdClosers) : s_(text.data()), n_(text.size()) {
    const qsizetype kinds = std::min(openers.size(), closers.size());
    QVarLengthArray<qsizetype, 4> opens(kinds), closes(kinds);
    for (qsizetype k = 0; k < kinds; ++k) opens[k] = closes[k] = 0;
    for (qsizetype i = 0; i < n_; ++i) {
      const QChar c = s_[i];
      for (qsizetype k = 0; k < kinds; ++k) {
        if (c == openers[k]) ++opens[k];
        if (c == closers[k]) ++closes[k];
      }
    }
    for (qsizetype k = 0; k < kinds; ++k) {
      if (opens[k] > 0 && opens[k] == closes[k]) {
        open_.append(openers[k]);
        close_.append(closers[k]);
        depth_.append(0);
      }
    }
  }

  bool Protects() const { return !open_.isEmpty(); }

  // IsInsideBrackets(text, pos): some protecting kind has counted differently
  // among the first `pos` characters (the character at the 1-based position included).
  bool InsideAt(qsizetype pos) {
    if (open_.isEmpty() || pos <= 0) return false;
    pos = std::clamp<qsizetype>(pos, 0, n_);
    while (counted_ < pos) Step(s_[counted_++], 1);
    while (counted_ > pos) Step(s_[--counted_], -1);
    return unequal_ > 0;
  }

 private:
  void Step(QChar c, int dir) {
    for (qsizetype k = 0; k < open_.size(); ++k) {
      int d = 0;
      if (c == open_[k]) d += dir;
      if (c == close_[k]) d -= dir;
      if (d == 0) continue;
      const bool was = depth_[k] != 0;
      depth_[k] += d;
      const bool now = depth_[k] != 0;
      unequal_ += int(now) - int(was);
    }
  }

  const QChar* s_;
  qsizetype n_;
  QVarLengthArray<QChar, 4> open_, close_;
  QVarLengthArray<qsizetype, 4> depth_;
  qsizetype counted_ = 0;
  int unequal_ = 0;
};

// True when one of the quote characters occurs an odd number of times among the
// first `position` characters.
bool HasOddQuote(QStringView text, qsizetype position, QStringView quotes = DoubleQuote);

// text.mid(pos, len) for a long part of a text: the part shares the text's
// buffer (kept alive by the part) instead of copying it, so the nested parts of
// one long expression cost no more than the expression. Short parts, and parts
// under half the text, are copied.
QString SharedMid(const QString& text, qsizetype pos, qsizetype len);

// ---------------------------------------------------------------- searches

// First position greater than `after` of `find` that is not inside the standard
// brackets; 0 when none.
qsizetype InStrOutside(QStringView text, QStringView find, qsizetype after = 0);
// First position greater than `after` of `find` that is not inside quotes; 0 when none.
qsizetype InStrUnquoted(QStringView text, QStringView find, QStringView quotes = DoubleQuote,
                        qsizetype after = 0);
// Last position of `find` lying wholly within the first `start` characters (-1: the
// whole text) whose first character is not inside the standard brackets; 0 when none.
qsizetype InStrRevOutside(QStringView text, QStringView find, qsizetype start = -1);
// Position of the next separator after `after` outside the standard brackets:
// "," first; with allKinds, then "、", then "，". 0 when none.
qsizetype NextSeparator(QStringView text, qsizetype after, bool allKinds);
// Position of the n-th (overlapping) occurrence; 0 when fewer or n < 1.
qsizetype NthInStr(QStringView text, QStringView find, qsizetype n, int mode = 0);
// Number of (overlapping) occurrences, exact comparison.
qsizetype CountOf(QStringView text, QStringView find);

// Text between the first `open` at or after `start` and the next `close`; empty text
// when a mark is absent. A negative start gives the whole text, or empty text
// with emptyOnFailure.
QString TextBetween(const QString& text, qsizetype start, QStringView open, QStringView close,
                    bool emptyOnFailure = false, int mode = 0);
// Text between the marks, passing over marks inside 「」（）(); the whole text when
// a mark is absent.
QString BetweenOutside(const QString& text, QStringView open, QStringView close, qsizetype start = 1);

// ---------------------------------------------------------------- splitters

// A reference to one of the caller's typed variables that a splitter fills.
// Whole-number targets round halves to even; a value that is not numeric or out
// of the target's range leaves the target unchanged.
class ArgTarget {
 public:
  ArgTarget(QString& v) : kind_(Text), p_(&v) {}
  ArgTarget(qint16& v) : kind_(Int16), p_(&v) {}
  ArgTarget(qint32& v) : kind_(Int32), p_(&v) {}
  ArgTarget(float& v) : kind_(Single), p_(&v) {}
  ArgTarget(double& v) : kind_(Double), p_(&v) {}
  // Returns whether the value was stored.
  bool Assign(const QString& value) const;

 private:
  enum Kind { Text, Int16, Int32, Single, Double } kind_;
  void* p_;
};

// 0-based positions at which SplitArgs cuts: every top-level ","; after the last
// of them every top-level "、"; after the last of those every top-level "，".
// That is what calling NextSeparator (all kinds) from each cut onwards yields.
using CutList = QVarLengthArray<qsizetype, 16>;
void TopLevelCuts(QStringView v, CutList& cuts);

// Cuts at every separator outside double quotes; a piece in double quotes loses
// them. Nothing is trimmed or evaluated.
void SplitQuoted(const QString& text, QStringView separator, std::span<const ArgTarget> targets);
inline void SplitQuoted(const QString& text, QStringView separator, std::initializer_list<ArgTarget> targets) {
  SplitQuoted(text, separator, std::span<const ArgTarget>(targets.begin(), targets.size()));
}

// ---------------------------------------------------------------- pairs and paths

// Removes the first and last character in place when they are `open` and `close`
// and the text has at least two characters.
void StripPair(QString& text, QChar open, QChar close);
QString StripPairOf(const QString& text, QChar open, QChar close);
// True when the text starts with `open` and ends with `close` (one character may be both).
bool IsEnclosed(QStringView text, QChar open, QChar close);

// The path ending in a separator: "/" is appended unless it ends in "/" or "\".
QString AddBackslash(const QString& path);
// The path up to and including its last "/" or "\"; empty text when none.
QString FolderOf(const QString& path);
// The lower-cased text after the last "."; empty text when none.
QString ExtensionOf(const QString& path);
// The text without its last n characters (n clamped to 0..length).
QString DropRight(const QString& text, qsizetype n);

// ---------------------------------------------------------------- word lists

// 0-based index of the first item equal to the name; else the name read as a
// number, rounded halves to even (an overflow failure when it exceeds 32 bits).
int IndexInList(const QString& name, const QStringList& list);
// The item at the 0-based index; else the index as decimal text.
QString ItemOfList(int index, const QStringList& list);

// ---------------------------------------------------------------- numbers

// The numeric test: optional blanks, an optional sign, digits (half- or
// full-width) with at most one decimal point, an optional exponent, blanks. The
// empty text is not numeric. With allowBrackets, a number in one pair of round
// brackets (half- or full-width) counts too, as EvalValue tests it.
bool IsNumeric(QStringView text, bool allowBrackets = false);
// The number a reader gets when `v` is written as text and read again (15
// significant digits); false when that text is no number (NaN, infinities).
// Whole numbers below 1E15 come back unchanged without being written.
bool NumberThroughText(double v, double& out);
// A whole number of up to 15 digits (half- or full-width) with an optional
// sign and no blanks: the quick reading of a number that loops use.
inline bool ParseSmallWhole(QStringView text, double& value) {
  const qsizetype n = text.size();
  if (n == 0) return false;
  qsizetype i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'－') {
    negative = true;
    i = 1;
  }
  if (i == n || n - i > 15) return false;
  long long v = 0;
  for (; i < n; ++i) {
    char16_t c = text[i].unicode();
    if (c >= u'０' && c <= u'９') c = char16_t(c - u'０' + u'0');
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  value = negative ? -double(v) : double(v);
  return true;
}
// ParseNumeric of a text that is no small whole number.
bool ParseNumericInFull(QStringView text, double& value, bool allowBrackets);
// The numeric test and the number in one pass; `value` is set only when numeric.
inline bool ParseNumeric(QStringView text, double& value, bool allowBrackets = false) {
  return ParseSmallWhole(text, value) || ParseNumericInFull(text, value, allowBrackets);
}

// The engine's reading of a number from any text: a numeric text's value, else
// the leading number of the narrowed text (blanks ignored, &H/&O prefixes), else 0.
// A reading beyond the range of a double is an overflow failure.
double ToNumber(QStringView text);
// "1" for true (non-zero), "0" otherwise.
QString BoolText(bool flag);

// Whole-number conversion: rounds halves to even; false when out of range or not finite.
double RoundHalfEven(double v);
bool ToInt16(double v, qint16& out);
bool ToInt32(double v, qint32& out);
// The same, failing as an overflow when out of range.
qint16 Whole16(double v);
qint32 Whole32(double v);

}  // namespace kiv
