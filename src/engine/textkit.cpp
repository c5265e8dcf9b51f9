/*
 * Searches, cuts and splits texts while leaving out what stands inside quotes or brackets, strips
 * pairs and path parts, and turns texts into numbers. The searches that return a position count
 * from 1 and use 0 for no hit, while their `after` is a count of characters to skip, so a result
 * can be passed back to go on behind it; TopLevelCuts gives indexes from 0. Text becomes a number
 * by the strict reading first and by its leading number second; whole results are then rounded
 * half to even before their range is checked.
 */
#include "engine/textkit.h"

#include <QVarLengthArray>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>

#include "engine/core.h"
#include "engine/listtext.h"

namespace kiv {

namespace {

// Parity of each quote character over a growing prefix of the text.
class QuoteScan {
 public:
  // Keeps only views of the text and of the quote characters, so both must outlive the scan and
  // stay unchanged while it is asked.
  QuoteScan(QStringView text, QStringView quotes) : s_(text.data()), n_(text.size()), q_(quotes) {
    odd_.resize(quotes.size());
    for (auto& o : odd_) o = false;
  }
  // Moves the counted prefix forward or back from where the last question left it, so rising
  // positions cost one pass over the text in all. With the quote " and the text a"b"c, position 2
  // is inside (one quote counted) and position 4 is not.
  bool InsideAt(qsizetype pos) {
    pos = std::clamp<qsizetype>(pos, 0, n_);
    while (counted_ < pos) Flip(s_[counted_++]);
    while (counted_ > pos) Flip(s_[--counted_]);
    // Each kind of quote is counted by itself; a single kind with an odd count is enough to be
    // inside.
    return oddCount_ > 0;
  }

 private:
  // Its own inverse: flipping the same character again when moving back restores the state before
  // it.
  void Flip(QChar c) {
    for (qsizetype k = 0; k < q_.size(); ++k) {
      if (c != q_[k]) continue;
      odd_[k] = !odd_[k];
      oddCount_ += odd_[k] ? 1 : -1;
    }
  }
  const QChar* s_;
  qsizetype n_;
  QStringView q_;
  QVarLengthArray<bool, 2> odd_;
  qsizetype counted_ = 0;
  int oddCount_ = 0;
};


inline bool IsNumberBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

// Full-width forms of the ASCII range read as their half-width forms.
inline char16_t Narrow(QChar c) {
  const char16_t u = c.unicode();
  // The two ranges run in parallel, 0xFEE0 apart: Ａ (0xFF21) becomes A (0x41).
  if (u >= 0xFF01 && u <= 0xFF5E) return char16_t(u - 0xFEE0);
  if (u == 0x3000) return u' ';
  return u;
}

using NumberBuffer = QVarLengthArray<char, 64>;

// Reads a decimal number in C-locale form; false when it exceeds a double's range.
// An underflow reads as the nearest representable value (0 or a subnormal).
bool ReadDecimal(const NumberBuffer& buf, double& value) {
  const char* b = buf.data();
  const char* e = b + buf.size();
  // from_chars takes no leading plus, so the sign is removed here and put back at the end.
  const bool negative = b < e && *b == '-';
  if (b < e && (*b == '-' || *b == '+')) ++b;
  double v = 0;
  auto r = std::from_chars(b, e, v);
  if (r.ec == std::errc::result_out_of_range) {
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string copy(b, e);
    // from_chars reports overflow and underflow alike and leaves v unset; strtod tells them apart,
    // giving infinity only for overflow. The C locale keeps the point as decimal sign whatever
    // locale the process runs in.
    v = strtod_l(copy.c_str(), nullptr, cLocale);
    if (std::isinf(v)) return false;
  } else if (r.ec != std::errc()) {
    v = 0;
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

// Gives the cuts that repeated NextSeparator calls over all kinds would find, in one pass. A ","
// outside brackets cuts in any case, a "、" only behind the last such ",", and a "，" only behind
// the last of both. In a、b,c、d，e the cuts are 3, 5 and 7; the "、" at 1 stays text because a ","
// follows.
void TopLevelCuts(QStringView v, CutList& cuts) {
  cuts.clear();
  const QChar* s = v.data();
  const qsizetype n = v.size();
  qsizetype i = 0;
  while (i < n && s[i] != u',' && s[i] != u'、' && s[i] != u'，') ++i;
  if (i == n) return;
  BracketScan scan(v, StdOpeners, StdClosers);
  QVarLengthArray<qsizetype, 16> found;  // position * 4 + kind (0 ",", 1 "、", 2 "，")
  qsizetype last[3] = {-1, -1, -1};
  for (; i < n; ++i) {
    const QChar c = s[i];
    const int kind = c == u',' ? 0 : c == u'、' ? 1 : c == u'，' ? 2 : -1;
    // Separators within brackets are dropped here, so they neither cut nor move the last positions
    // that rank the kinds.
    if (kind < 0 || scan.InsideAt(i + 1)) continue;
    found.append(i * 4 + kind);
    last[kind] = i;
  }
  const qsizetype afterCommas = last[0];
  const qsizetype afterIdeographic = std::max(afterCommas, last[1]);
  for (qsizetype f : found) {
    const qsizetype pos = f / 4;
    const int kind = int(f % 4);
    if (kind == 0 || (kind == 1 && pos > afterCommas) || (kind == 2 && pos > afterIdeographic))
      cuts.append(pos);
  }
}

// ---------------------------------------------------------------- position tests

bool IsInsideBrackets(QStringView text, qsizetype position, QStringView openers, QStringView closers) {
  if (position <= 0) return false;
  BracketScan scan(text, openers, closers);
  return scan.InsideAt(position);
}

// The position is a count of leading characters; one past the end takes in the whole text.
bool HasOddQuote(QStringView text, qsizetype position, QStringView quotes) {
  if (position <= 0) return false;
  QuoteScan scan(text, quotes);
  return scan.InsideAt(position);
}

QString SharedMid(const QString& text, qsizetype pos, qsizetype len) {
  // a short part, or one that would keep alive a buffer over twice its size, is copied
  constexpr qsizetype kShareFrom = 256;
  if (pos < 0 || len < kShareFrom || len * 2 < text.size() || pos + len > text.size() || len == text.size())
    return text.mid(pos, len);
  // The part points into the middle of the shared buffer, so the character behind its end may be
  // more of the original text: readers must go by its size, not by a closing null. Of 600
  // characters a part of 300 is shared, one of 299 copied.
  QString::DataPointer part = text.data_ptr();  // one more holder of the buffer
  part.ptr += pos;
  part.size = len;
  return QString(std::move(part));
}

// ---------------------------------------------------------------- searches

qsizetype InStrOutside(QStringView text, QStringView find, qsizetype after) {
  if (find.isEmpty()) return 0;
  qsizetype idx = text.indexOf(find, std::max<qsizetype>(after, 0));
  if (idx < 0) return 0;
  // The scan covers the text from its start, not from `after`, so a bracket opened in the skipped
  // part still counts. It is made only once there is a hit to test.
  BracketScan scan(text, StdOpeners, StdClosers);
  while (idx >= 0) {
    if (!scan.InsideAt(idx + 1)) return idx + 1;
    idx = text.indexOf(find, idx + 1);
  }
  return 0;
}

qsizetype InStrUnquoted(QStringView text, QStringView find, QStringView quotes, qsizetype after) {
  if (find.isEmpty()) return 0;
  qsizetype idx = text.indexOf(find, std::max<qsizetype>(after, 0));
  if (idx < 0) return 0;
  QuoteScan scan(text, quotes);
  while (idx >= 0) {
    // The prefix tested includes the hit's own first character. Searching "a" for the quote mark
    // itself therefore passes over the opening one and returns 3, the closing one.
    if (!scan.InsideAt(idx + 1)) return idx + 1;
    idx = text.indexOf(find, idx + 1);
  }
  return 0;
}

qsizetype InStrRevOutside(QStringView text, QStringView find, qsizetype start) {
  if (find.isEmpty()) return 0;
  // A hit must end at or before this limit; a negative or too large start means the end of the
  // text. In a,b,c the comma is found at 4, and with start 3 at 2.
  qsizetype limit = (start < 0 || start > text.size()) ? text.size() : start;
  std::optional<BracketScan> scan;
  // The guard also keeps the offset below from going negative, which lastIndexOf would count from
  // the end.
  while (limit >= find.size()) {
    const qsizetype idx = text.lastIndexOf(find, limit - find.size());
    if (idx < 0) return 0;
    if (!scan) scan.emplace(text, StdOpeners, StdClosers);
    if (!scan->InsideAt(idx + 1)) return idx + 1;
    // The next hit must end before this one begins, so hits do not overlap here, unlike in the
    // forward searches.
    limit = idx;
  }
  return 0;
}

qsizetype NextSeparator(QStringView text, qsizetype after, bool allKinds) {
  // The kind outranks the distance: in a、b,c the result is 4, the ",", although the "、" stands
  // nearer.
  if (qsizetype p = InStrOutside(text, u",", after)) return p;
  if (!allKinds) return 0;
  if (qsizetype p = InStrOutside(text, u"、", after)) return p;
  return InStrOutside(text, u"，", after);
}

qsizetype NthInStr(QStringView text, QStringView find, qsizetype n, int mode) {
  if (n < 1 || find.isEmpty()) return 0;
  const Qt::CaseSensitivity cs = mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  qsizetype idx = -1;
  for (qsizetype i = 0; i < n; ++i) {
    // Going on one character behind the last hit lets hits overlap: the second "aa" in "aaa" is at
    // 2.
    idx = text.indexOf(find, idx + 1, cs);
    if (idx < 0) return 0;
  }
  return idx + 1;
}

qsizetype CountOf(QStringView text, QStringView find) {
  if (find.isEmpty()) return 0;
  qsizetype count = 0;
  // Overlapping hits count too: "aaaa" holds "aa" three times.
  for (qsizetype idx = text.indexOf(find); idx >= 0; idx = text.indexOf(find, idx + 1)) ++count;
  return count;
}

QString TextBetween(const QString& text, qsizetype start, QStringView open, QStringView close,
                    bool emptyOnFailure, int mode) {
  // emptyOnFailure matters for a negative start alone; a mark that is not found gives an empty
  // text either way.
  if (start < 0) return emptyOnFailure ? QString() : text;
  if (start == 0) start = 1;
  const Qt::CaseSensitivity cs = mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (start - 1 > text.size()) return QString();
  const qsizetype p = text.indexOf(open, start - 1, cs);
  if (p < 0) return QString();
  const qsizetype from = p + open.size();
  const qsizetype q = text.indexOf(close, from, cs);
  if (q < 0) return QString();
  return text.mid(from, q - from);
}

// Returns the whole text when a mark is not found outside brackets, where TextBetween returns an
// empty one.
QString BetweenOutside(const QString& text, QStringView open, QStringView close, qsizetype start) {
  if (start < 1) start = 1;
  BracketScan scan(text, BetweenOpeners, BetweenClosers);
  auto findOutside = [&](QStringView mark, qsizetype from) -> qsizetype {
    for (qsizetype idx = text.indexOf(mark, from); idx >= 0; idx = text.indexOf(mark, idx + 1))
      if (!scan.InsideAt(idx + 1)) return idx;
    return -1;
  };
  if (start - 1 > text.size()) return text;
  const qsizetype p = findOutside(open, start - 1);
  if (p < 0) return text;
  const qsizetype q = findOutside(close, p + 1);
  if (q < 0) return text;
  const qsizetype from = p + open.size();
  // The closing mark is sought from one character behind the start of the opening one, so with a
  // longer opening mark it can begin before `from`; the length would then be negative.
  return q > from ? text.mid(from, q - from) : QString();
}

// ---------------------------------------------------------------- splitters

bool ArgTarget::Assign(const QString& value) const {
  // A refused value leaves the target as it was: the conversions write only after their checks
  // have passed.
  if (kind_ == Text) {
    *static_cast<QString*>(p_) = value;
    return true;
  }
  double v = 0;
  if (!ParseNumeric(value, v)) return false;
  switch (kind_) {
    case Int16: return ToInt16(v, *static_cast<qint16*>(p_));
    case Int32: return ToInt32(v, *static_cast<qint32*>(p_));
    case Single:
      // Checked before the cast, because converting a double outside float's range is undefined.
      if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
      *static_cast<float*>(p_) = float(v);
      return true;
    case Double: *static_cast<double*>(p_) = v; return true;
    case Text: break;
  }
  return false;
}

// Hands the pieces to the targets in order. Pieces beyond the last target are dropped, targets
// without a piece keep their value, and so does one whose piece is refused. With "," the text
// a,"b,c",d gives a, then b,c without its quotes, then d.
void SplitQuoted(const QString& text, QStringView separator, std::span<const ArgTarget> targets) {
  size_t k = 0;
  auto give = [&](qsizetype from, qsizetype to) {
    if (k < targets.size()) targets[k].Assign(StripPairOf(text.mid(from, to - from), u'"', u'"'));
    ++k;
  };
  qsizetype start = 0;
  // An empty separator makes the whole text one piece.
  if (!separator.isEmpty()) {
    QuoteScan scan(text, DoubleQuote);
    for (qsizetype idx = text.indexOf(separator); idx >= 0; idx = text.indexOf(separator, idx + 1)) {
      if (scan.InsideAt(idx + 1)) continue;
      give(start, idx);
      start = idx + separator.size();
      // The loop's own step adds 1, so the search resumes right behind the separator.
      idx = start - 1;
    }
  }
  give(start, text.size());
}

void NormalizeSeparatorsOutside(QString& text) {
  const qsizetype first = [&] {
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i] == u'、' || text[i] == u'，') return i;
    return qsizetype(-1);
  }();
  if (first < 0) return;
  BracketScan scan(text, StdOpeners, StdClosers);
  CutList outside;
  // Positions are gathered before anything is written, so the scan reads the text unchanged.
  for (qsizetype i = first; i < text.size(); ++i)
    if ((text[i] == u'、' || text[i] == u'，') && !scan.InsideAt(i + 1)) outside.append(i);
  for (qsizetype i : outside) text[i] = u',';
}

// ---------------------------------------------------------------- pairs and paths

void StripPair(QString& text, QChar open, QChar close) {
  const qsizetype n = text.size();
  // Two characters are needed, so a lone quote mark is not taken for both ends of a pair.
  if (n >= 2 && text[0] == open && text[n - 1] == close) text = text.mid(1, n - 2);
}

QString StripPairOf(const QString& text, QChar open, QChar close) {
  QString t = text;
  StripPair(t, open, close);
  return t;
}

bool IsEnclosed(QStringView text, QChar open, QChar close) {
  return !text.isEmpty() && text.front() == open && text.back() == close;
}

static inline bool IsPathSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The separator added is "/", and an existing one of either kind is kept; an empty path becomes
// "/".
QString AddBackslash(const QString& path) {
  if (!path.isEmpty() && IsPathSeparator(path.back())) return path;
  return path + u'/';
}

// The folder keeps its closing separator, so a file name can be appended directly.
QString FolderOf(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i)
    if (IsPathSeparator(path[i])) return path.left(i + 1);
  return QString();
}

QString ExtensionOf(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

QString DropRight(const QString& text, qsizetype n) {
  // The clamp makes a count beyond the length give an empty text and a negative one drop nothing.
  return text.left(text.size() - std::clamp<qsizetype>(n, 0, text.size()));
}

// ---------------------------------------------------------------- word lists

int IndexInList(const QString& name, const QStringList& list) {
  // An exact match wins; otherwise the name is read as a number and rounded, without a check
  // against the list's size. A word without any digits gives 0, the same as the first item.
  const qsizetype at = list.indexOf(name);
  if (at >= 0) return int(at);
  qint32 v = 0;
  if (!ToInt32(ToNumber(name), v)) FailOverflow();
  return v;
}

QString ItemOfList(int index, const QStringList& list) {
  if (index >= 0 && index < list.size()) return list[index];
  // An index without an item becomes its digits, which IndexInList reads back as the same number
  // unless the list holds them as an item.
  return QString::number(index);
}

// ---------------------------------------------------------------- numbers


bool NumberThroughText(double v, double& out) {
  // For whole numbers of this size the text round trip changes nothing and is skipped. Others lose
  // what lies past 15 digits: the sum 0.1 + 0.2 comes back as 0.3.
  if (IsExactWhole(v)) {
    out = v;
    return true;
  }
  return ParseNumeric(NumberText(v), out);
}

bool ParseNumericInFull(QStringView text, double& value, bool allowBrackets) {
  qsizetype b = 0, e = text.size();
  while (b < e && IsNumberBlank(text[b])) ++b;
  while (e > b && IsNumberBlank(text[e - 1])) --e;
  if (b == e) return false;
  // a number begins with a sign, a digit, a point or a bracket: a name or a key is none, at once
  if (const char16_t lead = Narrow(text[b]);
      (lead < u'0' || lead > u'9') && lead != u'+' && lead != u'-' && lead != u'.' && lead != u'(')
    return false;
  if (allowBrackets && e - b >= 2) {
    const char16_t first = Narrow(text[b]), last = Narrow(text[e - 1]);
    // Brackets are refused for the inner text, so at most one pair is taken off; (5) reads as 5.
    if (first == u'(' && last == u')') return ParseNumeric(text.mid(b + 1, e - b - 2), value, false);
  }
  NumberBuffer buf;
  qsizetype i = b;
  // Gives 0 past the end, so the tests on single characters below need no bounds check.
  auto at = [&](qsizetype k) { return k < e ? Narrow(text[k]) : char16_t(0); };
  if (at(i) == u'+' || at(i) == u'-') buf.append(char(at(i++)));
  qsizetype digits = 0;
  bool point = false;
  for (; i < e; ++i) {
    const char16_t c = at(i);
    if (c >= u'0' && c <= u'9') {
      buf.append(char(c));
      ++digits;
    } else if (c == u'.' && !point) {
      buf.append('.');
      point = true;
    } else {
      break;
    }
  }
  // Digits may stand on either side of the point: "5." and ".5" pass, a lone "." does not.
  if (digits == 0) return false;
  if (i < e && (at(i) == u'E' || at(i) == u'e')) {
    buf.append('e');
    ++i;
    if (at(i) == u'+' || at(i) == u'-') buf.append(char(at(i++)));
    qsizetype expDigits = 0;
    for (; i < e && at(i) >= u'0' && at(i) <= u'9'; ++i, ++expDigits) buf.append(char(at(i)));
    // An exponent mark without digits refuses the whole text, where LeadingNumber would drop just
    // the mark.
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  return ReadDecimal(buf, value);
}

bool IsNumeric(QStringView text, bool allowBrackets) {
  double v;
  return ParseNumeric(text, v, allowBrackets);
}

namespace {

// The leading number of a text that is not numeric as a whole: narrowed, blanks,
// tabs and line feeds skipped wherever they stand, &H and &O prefixes.
double LeadingNumber(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  // Looks at the next character that counts without consuming it, so each caller advances i
  // itself. Since blanks within the number are skipped too, "12 34abc" reads as 1234.
  auto next = [&]() -> char16_t {
    while (i < n) {
      const char16_t c = Narrow(text[i]);
      if (c != u' ' && c != u'\t' && c != u'\n') return c;
      ++i;
    }
    return 0;
  };
  char16_t c = next();
  if (c == u'&') {
    ++i;
    const char16_t kind = next();
    const int base = (kind == u'H' || kind == u'h') ? 16 : (kind == u'O' || kind == u'o') ? 8 : 0;
    if (base == 0) return 0;
    ++i;
    double v = 0;
    for (c = next(); c; ++i, c = next()) {
      int d = -1;
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
      if (d < 0 || d >= base) break;
      // Summed in a double, so large values do not wrap to negative ones: &HFFFF is 65535.
      v = v * base + d;
    }
    if (std::isinf(v)) FailOverflow();
    return v;
  }
  NumberBuffer buf;
  if (c == u'+' || c == u'-') {
    buf.append(char(c));
    ++i;
  }
  qsizetype digits = 0;
  bool point = false;
  for (c = next(); c; ++i, c = next()) {
    if (c >= u'0' && c <= u'9') {
      buf.append(char(c));
      ++digits;
    } else if (c == u'.' && !point) {
      buf.append('.');
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  // D marks an exponent as E does, but is written as "e", the form ReadDecimal understands: "1D3"
  // gives 1000.
  if (c == u'E' || c == u'e' || c == u'D' || c == u'd') {
    const qsizetype mark = buf.size();
    buf.append('e');
    ++i;
    c = next();
    if (c == u'+' || c == u'-') {
      buf.append(char(c));
      ++i;
    }
    qsizetype expDigits = 0;
    for (c = next(); c >= u'0' && c <= u'9'; ++i, c = next(), ++expDigits) buf.append(char(c));
    // No exponent after all: the mark and its sign are taken back, so "3E+x" reads as 3.
    if (expDigits == 0) buf.resize(mark);
  }
  double v = 0;
  if (!ReadDecimal(buf, v)) FailOverflow();
  return v;
}

}  // namespace

// A text without a number gives 0. One too large for a double, such as "1E999", is refused by the
// strict reading and then reaches FailOverflow in LeadingNumber.
double ToNumber(QStringView text) {
  double v = 0;
  if (ParseNumeric(text, v)) return v;
  return LeadingNumber(text);
}

QString BoolText(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

double RoundHalfEven(double v) {
  // a whole number (most operands of ％ and ￥) is its own rounding, no call made
  if (std::fabs(v) < 4.5e15 && v == double(static_cast<long long>(v))) return v;
  if (!std::isfinite(v)) return v;
  const double r = std::round(v);
  // Half of v ends in .25 or .75 here, so std::round meets no tie, and doubling gives the even
  // neighbour: 2.5 goes by 1.25 and 1 to 2, 3.5 by 1.75 and 2 to 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
  return r;
}

bool ToInt16(double v, qint16& out) {
  const double r = RoundHalfEven(v);
  // Written as a negation so that NaN, which fails both comparisons, is refused as well. The range
  // is tested after rounding: 32767.5 becomes 32768 and is refused, -32768.5 becomes -32768 and
  // passes.
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  out = qint16(r);
  return true;
}

bool ToInt32(double v, qint32& out) {
  const double r = RoundHalfEven(v);
  // Both limits are exact as doubles, and the test comes before the cast, which is undefined for
  // values outside the range.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = qint32(r);
  return true;
}

qint16 Whole16(double v) {
  qint16 n = 0;
  // For callers that cannot go on without a value: what ToInt16 reports as false becomes an
  // overflow failure here, NaN included.
  if (!ToInt16(v, n)) FailOverflow();
  return n;
}

qint32 Whole32(double v) {
  qint32 n = 0;
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

}  // namespace kiv
