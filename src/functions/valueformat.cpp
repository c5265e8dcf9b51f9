/*
 * Formats a value given as text by a picture such as #,##0.00 or yyyy-mm-dd. FormatValue classes
 * the value as number, date or text, tries the named forms, and otherwise cuts the picture into
 * sections, picks one by the value's sign or emptiness and reads it into elements. The raw
 * characters of that section decide whether it is rendered as a number, a date, a text or bare
 * literals. Numbers go through a string of decimal digits, so scaling and rounding work on digits;
 * dates go through tokens and broken-down fields.
 */
#include "functions/valueformat.h"

#include <QStringList>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "functions/datetime.h"

namespace kiv {
namespace {

// ------------------------------------------------------------ pictures

// One element of a picture section: literal text ("quoted" or \x), or one raw
// picture character.
struct Element {
  bool literal = false;
  QString text;
  // A raw element holds exactly one character, which text[0] relies on. A literal may be empty and
  // answers with a null character, so it matches no picture letter.
  QChar raw() const { return literal ? QChar() : text[0]; }
  bool Is(char16_t c) const { return !literal && text[0] == QChar(c); }
  bool IsDigitSlot() const { return Is(u'0') || Is(u'#'); }
  bool IsTextSlot() const { return Is(u'@') || Is(u'&'); }
};
using Elements = QVector<Element>;

// The sections between ";" that are neither quoted nor escaped.
QStringList SplitSections(const QString& picture) {
  QStringList sections;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i];
    if (c == u'"') quoted = !quoted;
    // The backslash stays in the section because ReadElements has to see the escape again. Taking
    // the pair together keeps \; from splitting and \" from opening a quote; inside quotes a
    // backslash is an ordinary character.
    if (!quoted && c == u'\\' && i + 1 < picture.size()) {
      current += c;
      current += picture[++i];
      continue;
    }
    if (!quoted && c == u';') {
      sections << current;
      current.clear();
      continue;
    }
    current += c;
  }
  // Added even when empty, so there is always a section 0 to index.
  sections << current;
  return sections;
}

Elements ReadElements(const QString& section) {
  Elements out;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == u'"') {
      qsizetype end = section.indexOf(u'"', i + 1);
      // An unclosed quote runs to the end of the section.
      if (end < 0) end = section.size();
      out.append({true, section.mid(i + 1, end - i - 1)});
      i = end;
    } else if (c == u'\\') {
      // A backslash at the very end has nothing to escape and gives no element.
      if (i + 1 < section.size()) out.append({true, QString(section[++i])});
    } else {
      out.append({false, QString(c)});
    }
  }
  return out;
}

enum class PictureKind { Number, Date, Text, LiteralOnly };

bool IsDateLetter(QChar c) {
  static const QString letters = QStringLiteral("dmyhnswqctge");
  return letters.contains(c.toLower());
}

// A text slot decides at once, and a digit place outranks date letters. That order makes 0.00E+00
// a number although E is also a date letter.
PictureKind KindOf(const Elements& els) {
  bool digit = false, date = false;
  for (const Element& e : els) {
    if (e.literal) continue;
    if (e.IsTextSlot()) return PictureKind::Text;
    if (e.IsDigitSlot()) digit = true;
    else if (IsDateLetter(e.raw())) date = true;
  }
  return digit ? PictureKind::Number : date ? PictureKind::Date : PictureKind::LiteralOnly;
}

QString LiteralsOf(const Elements& els) {
  QString out;
  for (const Element& e : els)
    if (e.literal || (!e.Is(u'<') && !e.Is(u'>') && !e.Is(u'!'))) out += e.text;
  return out;
}

// ------------------------------------------------------------ decimal digits

// value = 0.digits × 10^exp10; no leading or trailing zeros in digits, which is
// empty for zero. Made from the 15 significant digits of the engine's numbers.
struct DecimalNumber {
  // 1234.5 is digits 12345 with exp10 4, and 0.05 is digits 5 with exp10 -1.
  QString digits;
  int exp10 = 0;
};

void StripTrailingZeros(DecimalNumber& n) {
  while (!n.digits.isEmpty() && n.digits.back() == u'0') n.digits.chop(1);
  // Zero has one form only, no digits and exponent 0, so an empty digit string is the test for
  // zero.
  if (n.digits.isEmpty()) n.exp10 = 0;
}

DecimalNumber ToDecimal(double a) {
  DecimalNumber n;
  // The negated test also catches NaN. Such a value, like an infinity, comes back as zero.
  if (!(a > 0) || !std::isfinite(a)) return n;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde±XX
  const char* e = std::strchr(buf, 'e');
  if (!e) return n;
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') n.digits += QChar(char16_t(*p));
  // The printed form has one digit before the point and this type has none, hence the + 1:
  // 1.2345e+03 gets exponent 4.
  n.exp10 = std::atoi(e + 1) + 1;
  StripTrailingZeros(n);
  return n;
}

// Rounds half away from zero to `decimals` places after the point.
void RoundAt(DecimalNumber& n, int decimals) {
  // The number of digits that survive: 2.345 has exp10 1, so two places keep 3 digits, and the 5
  // after them rounds it up to 2.35.
  const qint64 keep = qint64(n.exp10) + decimals;
  if (keep >= n.digits.size()) return;
  // The value is below a tenth of the last place, so it rounds to zero.
  if (keep < 0) {
    n = {};
    return;
  }
  const bool up = n.digits[keep] >= u'5';
  n.digits.truncate(keep);
  if (up) {
    qsizetype i = keep - 1;
    while (i >= 0 && n.digits[i] == u'9') n.digits[i--] = u'0';
    // All kept digits were 9, or none was kept: 9.99 at one place becomes 100 with exp10 2, which
    // is 10.0, and 0.5 at no places becomes 1.
    if (i < 0) {
      n.digits.prepend(u'1');
      ++n.exp10;
    } else {
      n.digits[i] = QChar(char16_t(n.digits[i].unicode() + 1));
    }
  }
  StripTrailingZeros(n);
}

// Digits 12 with exp10 4 give 1200. A value below 1 gives an empty text, and RenderInteger decides
// whether a 0 is shown.
QString IntegerDigits(const DecimalNumber& n) {
  if (n.exp10 <= 0) return QString();
  return n.digits.left(n.exp10).leftJustified(n.exp10, u'0');
}

QString FractionDigits(const DecimalNumber& n, int decimals) {
  QString out;
  for (int k = 0; k < decimals; ++k) {
    const qint64 at = qint64(n.exp10) + k;
    // A negative position is a zero between the point and the first digit: 0.05 has exp10 -1, so
    // its two places read 0 and 5.
    out += (at >= 0 && at < n.digits.size()) ? n.digits[at] : QChar(u'0');
  }
  return out;
}

// ------------------------------------------------------------ numbers

struct NumberPicture {
  Elements integer, fraction, exponent;  // exponent: what follows E+ / E-
  bool point = false, grouping = false, percent = false, hasExponent = false;
  int thousands = 0;  // commas before the point: each divides by 1000
  QChar expLetter, expSign;
};

int CountDigitSlots(const Elements& els) {
  int n = 0;
  for (const Element& e : els) n += e.IsDigitSlot();
  return n;
}

// Commas between digit places group; commas after the last one scale; a comma
// before any digit place is shown as it is.
void ResolveCommas(NumberPicture& p) {
  Elements kept;
  int placesSeen = 0;
  // The total is needed first to tell a grouping comma from a scaling one: in #,##0,, the first
  // comma groups and the last two divide by 1000 each.
  const int places = CountDigitSlots(p.integer);
  for (const Element& e : p.integer) {
    if (e.IsDigitSlot()) ++placesSeen;
    if (!e.Is(u',')) {
      kept.append(e);
    } else if (placesSeen == 0) {
      // Made a literal because RenderInteger skips raw commas.
      kept.append({true, QStringLiteral(",")});
    } else if (placesSeen < places) {
      p.grouping = true;
    } else {
      ++p.thousands;
    }
  }
  p.integer = kept;
}

NumberPicture ReadNumberPicture(const Elements& els) {
  NumberPicture p;
  enum { InInteger, InFraction, InExponent } part = InInteger;
  for (qsizetype i = 0; i < els.size(); ++i) {
    const Element& e = els[i];
    // Only noted here; the % stays an element and is shown where it stands.
    if (e.Is(u'%')) p.percent = true;
    if (part == InInteger && e.Is(u'.')) {
      p.point = true;
      part = InFraction;
      continue;
    }
    // An E counts as an exponent only with a sign right after it, and the sign is consumed along
    // with it. Any other E is shown as a plain character.
    if (part != InExponent && (e.Is(u'E') || e.Is(u'e')) && i + 1 < els.size() &&
        (els[i + 1].Is(u'+') || els[i + 1].Is(u'-'))) {
      p.hasExponent = true;
      p.expLetter = e.raw();
      p.expSign = els[++i].raw();
      part = InExponent;
      continue;
    }
    (part == InInteger ? p.integer : part == InFraction ? p.fraction : p.exponent).append(e);
  }
  ResolveCommas(p);
  return p;
}

// The integer digits flow from the right into the digit places; the leftmost
// place takes all that are left. Places from the first 0 on show a zero when
// no digit is left.
QString RenderInteger(Elements els, const QString& digits, bool grouping) {
  // A picture such as .00 has no integer place. The added one keeps the integer digits from being
  // lost: 12.5 gives 12.50, and 0.5 gives .50.
  if (CountDigitSlots(els) == 0) els.append({false, QStringLiteral("#")});
  const int places = CountDigitSlots(els);
  int firstZero = -1, k = 0;
  for (const Element& e : els) {
    if (!e.IsDigitSlot()) continue;
    if (e.Is(u'0') && firstZero < 0) firstZero = k;
    ++k;
  }
  // In #,##0 the only 0 is the last of four places, so one digit is the least; 0## pads to three.
  const int minDigits = firstZero < 0 ? 0 : places - firstZero;
  const QString shown = digits.rightJustified(minDigits, u'0');
  QString out;
  qsizetype pos = shown.size() - 1;
  int emitted = 0, placesLeft = places;
  // Walking from the right puts the units digit into the last place: 1234567 in 000-0000 gives
  // 123-4567. Literals are shown even when the digits have run out.
  for (qsizetype i = els.size() - 1; i >= 0; --i) {
    const Element& e = els[i];
    if (!e.IsDigitSlot()) {
      if (!e.Is(u',')) out.prepend(e.text);
      continue;
    }
    const qsizetype take = --placesLeft == 0 ? pos + 1 : std::min<qsizetype>(1, pos + 1);
    for (qsizetype t = 0; t < take; ++t) {
      // Commas follow the count of digits written, so digits crowded into the leftmost place are
      // grouped too: 1234567 in #,##0 gives 1,234,567.
      if (grouping && emitted > 0 && emitted % 3 == 0) out.prepend(u',');
      out.prepend(shown[pos--]);
      ++emitted;
    }
  }
  return out;
}

// Places 0 always show their digit; places # drop the trailing zeros.
QString RenderFraction(const Elements& els, const QString& digits) {
  // The digits text has one entry per digit place, so j stays inside it. Under 0.0## the fraction
  // of 1.5 arrives as 500 and is shown as 5.
  qsizetype lastSignificant = -1;
  for (qsizetype j = 0; j < digits.size(); ++j)
    if (digits[j] != u'0') lastSignificant = j;
  QString out;
  qsizetype j = 0;
  for (const Element& e : els) {
    if (!e.IsDigitSlot()) {
      out += e.text;
      continue;
    }
    if (e.Is(u'0') || j <= lastSignificant) out += digits[j];
    ++j;
  }
  return out;
}

// The whole exponent goes into the first digit place and later places vanish. The zeros set its
// least width, so 5 under E+00 gives E+05, while E- shows a sign only for a negative exponent.
QString RenderExponent(const NumberPicture& p, int exponent) {
  QString out = p.expLetter;
  if (exponent < 0) out += u'-';
  else if (p.expSign == u'+') out += u'+';
  int zeros = 0;
  for (const Element& e : p.exponent) zeros += e.Is(u'0');
  const QString digits = QString::number(std::abs(exponent)).rightJustified(zeros, u'0');
  bool placed = false;
  for (const Element& e : p.exponent) {
    if (!e.IsDigitSlot()) out += e.text;
    else if (!placed) out += digits, placed = true;
  }
  if (!placed) out += digits;
  return out;
}

// The mantissa with as many integer digits as the picture has places, and the
// exponent that goes with it.
int ScaleForExponent(DecimalNumber& n, int integerSlots, int decimals) {
  // Zero has no first digit to scale by, so its exponent stays 0.
  if (n.digits.isEmpty()) return 0;
  const int width = std::max(integerSlots, 0);
  // 12345 under 0.00E+00 has exp10 5 and width 1, so the exponent is 4 and the mantissa 1.2345 is
  // rounded to 1.23.
  int exponent = n.exp10 - width;
  n.exp10 = width;
  RoundAt(n, decimals);
  if (n.exp10 > width) {  // 9.99 rounded up to 10.0
    n.exp10 = width;
    ++exponent;
  }
  return exponent;
}

QString FormatNumberWith(const Elements& els, double value, bool withSign) {
  const NumberPicture p = ReadNumberPicture(els);
  DecimalNumber n = ToDecimal(std::fabs(value));
  // Percent and scaling commas shift the decimal exponent instead of multiplying the double, which
  // adds no binary error. Zero is skipped to keep its single form.
  if (!n.digits.isEmpty()) n.exp10 += (p.percent ? 2 : 0) - 3 * p.thousands;
  const int decimals = CountDigitSlots(p.fraction);
  int exponent = 0;
  if (p.hasExponent) exponent = ScaleForExponent(n, CountDigitSlots(p.integer), decimals);
  else RoundAt(n, decimals);
  QString out;
  // Tested after rounding, so -0.001 under 0.00 gives 0.00 without a minus. The sign goes before
  // leading literals: -5 under ¥0 gives -¥5.
  if (withSign && value < 0 && !n.digits.isEmpty()) out += u'-';
  out += RenderInteger(p.integer, IntegerDigits(n), p.grouping);
  if (p.point) out += u'.';
  out += RenderFraction(p.fraction, FractionDigits(n, decimals));
  if (p.hasExponent) out += RenderExponent(p, exponent);
  return out;
}

// ------------------------------------------------------------ dates

enum class DatePart { Literal, Day, Weekday, Month, Minute, Quarter, Year, Hour, Second, LongTime, General, AmPm, Era, EraYear };

struct DateToken {
  DatePart part = DatePart::Literal;
  int count = 1;
  QString text;  // Literal: the text; AmPm: the form as written
};

struct Era {
  int year, month, day;
  const char16_t* name;
  char16_t initial;
};
// Must stay newest first, because EraOf returns the first entry that begins on or before the date.
constexpr Era kEras[] = {
    {2019, 5, 1, u"令和", u'R'}, {1989, 1, 8, u"平成", u'H'}, {1926, 12, 25, u"昭和", u'S'},
    {1912, 7, 30, u"大正", u'T'}, {1868, 9, 8, u"明治", u'M'},
};

// Number of consecutive raw elements from `i` that are the letter `c` (either case).
int RunOf(const Elements& els, qsizetype i, QChar c) {
  int n = 0;
  while (i + n < els.size() && !els[i + n].literal && els[i + n].raw().toLower() == c) ++n;
  return n;
}

// AM/PM, am/pm, A/P, a/p or AMPM at `i`; its length in elements, or 0.
int AmPmAt(const Elements& els, qsizetype i, QString& form) {
  for (const char* f : {"am/pm", "ampm", "a/p"}) {
    const int len = int(std::strlen(f));
    if (i + len > els.size()) continue;
    QString written;
    // A literal adds nothing, so the length test below rejects a form interrupted by quoted or
    // escaped text.
    for (int k = 0; k < len; ++k) written += els[i + k].literal ? QString() : els[i + k].text;
    if (written.size() == len && written.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) {
      form = written;
      return len;
    }
  }
  return 0;
}

// Cuts a run into tokens no longer than the letter's longest form, so hhh becomes hh and h.
void AddLetterToken(QVector<DateToken>& out, QChar c, int run) {
  struct Rule { char16_t letter; DatePart part; int longest; };
  static constexpr Rule rules[] = {
      {u'd', DatePart::Day, 6},  {u'w', DatePart::Weekday, 2}, {u'm', DatePart::Month, 4},
      {u'q', DatePart::Quarter, 1}, {u'h', DatePart::Hour, 2}, {u'n', DatePart::Minute, 2},
      {u's', DatePart::Second, 2}, {u'c', DatePart::General, 1}, {u'g', DatePart::Era, 3},
      {u'e', DatePart::EraYear, 2},
  };
  for (const Rule& r : rules) {
    if (c != QChar(r.letter)) continue;
    while (run > 0) {
      const int take = std::min(run, r.longest);
      out.append({r.part, take, QString()});
      run -= take;
    }
    return;
  }
  if (c == u'y') {
    while (run > 0) {
      // Year runs come in 4, 2 or 1 letters: yyy becomes yy and y, a two-digit year followed by
      // the day of the year.
      const int take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
      out.append({DatePart::Year, take, QString()});
      run -= take;
    }
  }
}

QVector<DateToken> ReadDateTokens(const Elements& els) {
  QVector<DateToken> out;
  for (qsizetype i = 0; i < els.size();) {
    const Element& e = els[i];
    QString form;
    const QChar c = e.literal ? QChar() : e.raw().toLower();
    // Fewer than five t in a row are plain text. AM/PM is looked for in this branch because its
    // first letter, a, is no date letter.
    if (e.literal || !IsDateLetter(c) || (c == u't' && RunOf(els, i, c) < 5)) {
      if (const int len = e.literal ? 0 : AmPmAt(els, i, form)) {
        out.append({DatePart::AmPm, len, form});
        i += len;
        continue;
      }
      out.append({DatePart::Literal, 1, e.text});
      ++i;
      continue;
    }
    int run = RunOf(els, i, c);
    if (c == u't') {
      out.append({DatePart::LongTime, 5, QString()});
      // The loop comes back for the rest of a longer run.
      i += 5;
      continue;
    }
    AddLetterToken(out, c, run);
    i += run;
  }
  // m and mm are minutes right after an hour or right before a second.
  for (qsizetype k = 0; k < out.size(); ++k) {
    // Literals are stepped over on both sides: in yyyy-mm-dd hh:mm the first mm stays a month, and
    // the second, behind hh and a colon, becomes minutes. Three or four m are left as months.
    if (out[k].part != DatePart::Month || out[k].count > 2) continue;
    qsizetype before = k - 1, after = k + 1;
    while (before >= 0 && out[before].part == DatePart::Literal) --before;
    while (after < out.size() && out[after].part == DatePart::Literal) ++after;
    if ((before >= 0 && out[before].part == DatePart::Hour) ||
        (after < out.size() && out[after].part == DatePart::Second))
      out[k].part = DatePart::Minute;
  }
  return out;
}

struct DateFields {
  DateTime dt;
  CivilDate civil;
  int weekday = 1, dayOfYear = 1, week = 1, hour = 0, minute = 0, second = 0;
  bool twelveHour = false;
};

DateFields FieldsOf(const DateTime& dt) {
  DateFields f;
  f.dt = dt;
  f.civil = CivilFromDays(dt.Day);
  f.weekday = WeekdayOf(dt.Day);
  const qint64 newYear = DaysFromCivil(f.civil.Year, 1, 1);
  f.dayOfYear = int(dt.Day - newYear + 1);
  // The week holding January 1 is week 1, and a new one starts on weekday 1. If January 1 is
  // weekday 7, day 1 gives (0 + 6) / 7 + 1 = 1 and day 2 gives 7 / 7 + 1 = 2.
  f.week = (f.dayOfYear - 1 + WeekdayOf(newYear) - 1) / 7 + 1;
  f.hour = dt.Second / 3600;
  f.minute = dt.Second / 60 % 60;
  f.second = dt.Second % 60;
  return f;
}

QString Two(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Compares year, month and day in that order, so 2019/4/30 is still 平成. A date before the oldest
// entry gives null, which callers must expect.
const Era* EraOf(const CivilDate& c) {
  for (const Era& e : kEras)
    if (std::tie(c.Year, c.Month, c.Day) >= std::tie(e.year, e.month, e.day)) return &e;
  return nullptr;
}

QString LongDateText(const CivilDate& c) {
  return QStringLiteral("%1年%2月%3日").arg(c.Year).arg(c.Month).arg(c.Day);
}

QString DayText(const DateFields& f, int count) {
  static const char16_t* shortNames[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
  switch (count) {
    case 1: return QString::number(f.civil.Day);
    case 2: return Two(f.civil.Day);
    case 3: return QString::fromUtf16(shortNames[(f.weekday - 1) % 7]);
    case 4: return WeekdayName(f.weekday);
    case 5: return DateText(f.dt.Day);
    default: return LongDateText(f.civil);
  }
}

QString EraText(const DateFields& f, const DateToken& t) {
  const Era* era = EraOf(f.civil);
  if (t.part == DatePart::EraYear) {
    // An era's first year counts as 1, so 2019 under 令和 gives 1. Without an era the civil year is
    // used.
    const int year = era ? f.civil.Year - era->year + 1 : f.civil.Year;
    return t.count == 1 ? QString::number(year) : Two(year);
  }
  if (!era) return QString();
  if (t.count == 1) return QString(QChar(era->initial));
  const QString name = QString::fromUtf16(era->name);
  return t.count == 2 ? name.left(1) : name;
}

QString AmPmText(const DateFields& f, const QString& form) {
  const bool pm = f.hour >= 12;
  // The length tells the form: 4 is AMPM, 3 is a/p and 5 is am/pm. For the last two, the case of
  // the first letter sets the case of the word.
  if (form.size() == 4) return pm ? QStringLiteral("午後") : QStringLiteral("午前");
  const bool upper = form[0].isUpper();
  QString word = form.size() == 3 ? QString(pm ? u'p' : u'a') : QString(pm ? "pm" : "am");
  return upper ? word.toUpper() : word;
}

QString DateTokenText(const DateFields& f, const DateToken& t) {
  // On the 12-hour clock both 0 and 12 are shown as 12.
  const int hour = f.twelveHour ? (f.hour % 12 == 0 ? 12 : f.hour % 12) : f.hour;
  switch (t.part) {
    case DatePart::Literal: return t.text;
    case DatePart::Day: return DayText(f, t.count);
    case DatePart::Weekday: return QString::number(t.count == 1 ? f.weekday : f.week);
    case DatePart::Month:
      if (t.count >= 3) return QStringLiteral("%1月").arg(f.civil.Month);
      return t.count == 1 ? QString::number(f.civil.Month) : Two(f.civil.Month);
    case DatePart::Minute: return t.count == 1 ? QString::number(f.minute) : Two(f.minute);
    case DatePart::Quarter: return QString::number((f.civil.Month - 1) / 3 + 1);
    case DatePart::Year:
      if (t.count == 1) return QString::number(f.dayOfYear);
      return t.count == 2 ? Two(f.civil.Year % 100) : QString::number(f.civil.Year).rightJustified(4, u'0');
    case DatePart::Hour: return t.count == 1 ? QString::number(hour) : Two(hour);
    case DatePart::Second: return t.count == 1 ? QString::number(f.second) : Two(f.second);
    case DatePart::LongTime: return TimeText(f.dt.Second);
    case DatePart::General: return DateTimeText(f.dt);
    case DatePart::AmPm: return AmPmText(f, t.text);
    case DatePart::Era:
    case DatePart::EraYear: return EraText(f, t);
  }
  return QString();
}

QString FormatDateWith(const Elements& els, const DateTime& dt) {
  const QVector<DateToken> tokens = ReadDateTokens(els);
  DateFields f = FieldsOf(dt);
  // Settled before any text is made, because an AM/PM token may stand after the hour it changes.
  for (const DateToken& t : tokens) f.twelveHour = f.twelveHour || t.part == DatePart::AmPm;
  QString out;
  for (const DateToken& t : tokens) out += DateTokenText(f, t);
  return out;
}

// A number as a date serial: whole days from the zero date, the fraction the
// time of day (of a negative serial too: -1.25 is 1899/12/29 6:00).
DateTime DateOfSerial(double v) {
  const double whole = std::trunc(v);
  // Tested before the cast, which is undefined for a value that does not fit. The negated form
  // rejects NaN as well.
  if (!(std::fabs(whole) < 1e9)) Fail();
  qint64 day = qint64(whole);
  qint64 second = qint64(std::llround(std::fabs(v - whole) * SecondsPerDay));
  // A time that rounds up to a full day moves the date one day further from zero: 1.999999 becomes
  // day 2 at 0:00, and -1.999999 becomes day -2.
  if (second >= SecondsPerDay) {
    second -= SecondsPerDay;
    day += v < 0 ? -1 : 1;
  }
  if (!InCalendar(day)) Fail();
  return {day, int(second)};
}

// The inverse of DateOfSerial. The time is counted away from zero, so day -1 at 6:00 gives -1.25.
double SerialOfDate(const DateTime& dt) {
  const double time = double(dt.Second) / SecondsPerDay;
  return dt.Day < 0 ? double(dt.Day) - time : double(dt.Day) + time;
}

// ------------------------------------------------------------ text

QString FormatTextWith(const Elements& els, QString text) {
  bool leftToRight = false;
  // Case marks act on the whole text wherever they stand, and the last one wins.
  for (const Element& e : els) {
    if (e.Is(u'<')) text = text.toLower();
    if (e.Is(u'>')) text = text.toUpper();
    if (e.Is(u'!')) leftToRight = true;
  }
  QVector<qsizetype> places;
  for (qsizetype i = 0; i < els.size(); ++i)
    if (els[i].IsTextSlot()) places.append(i);
  QVector<QString> fill(places.size());
  const qsizetype n = places.size();
  if (leftToRight) {
    qsizetype pos = 0;
    for (qsizetype k = 0; k < n; ++k) {
      // The last place takes all that remains: abcde in !@@-@@ gives ab-cde.
      if (k == n - 1) fill[k] = text.mid(pos);
      else if (pos < text.size()) fill[k] = text[pos++];
    }
  } else {
    qsizetype pos = text.size();
    for (qsizetype k = n - 1; k >= 0; --k) {
      // Filling from the right leaves the surplus to the first place: abcde in @@-@@ gives abc-de.
      if (k == 0) fill[k] = text.left(pos);
      else if (pos > 0) fill[k] = text[--pos];
    }
  }
  QString out;
  qsizetype k = 0;
  for (const Element& e : els) {
    if (e.IsTextSlot()) {
      const QString& s = fill[k++];
      // A place left without a character shows a space for @ and nothing for &, so ab in @@@ gets
      // one space in front.
      out += s.isEmpty() && e.Is(u'@') ? QStringLiteral(" ") : s;
    } else if (e.literal || (!e.Is(u'<') && !e.Is(u'>') && !e.Is(u'!'))) {
      out += e.text;
    }
  }
  return out;
}

// ------------------------------------------------------------ the value

struct Value {
  enum Kind { Number, Date, Text } kind = Text;
  double number = 0;
  DateTime date;
  // Filled for every kind, because a text picture shows even a number or date as it was given.
  QString text;
};

Value ReadValue(const QString& text) {
  Value v;
  v.text = text;
  // Numbers are tried first, so a text that reads as both counts as a number.
  if (ParseNumeric(text, v.number)) v.kind = Value::Number;
  else if (ParseDateTime(text, v.date)) v.kind = Value::Date;
  return v;
}

QString PlainText(const Value& v) {
  switch (v.kind) {
    case Value::Number: return NumberText(v.number);
    case Value::Date: return DateTimeText(v.date);
    case Value::Text: break;
  }
  return v.text;
}

// The number may come without its sign, but a text picture works from the text as given: -5 under
// 0;@ gives -5.
QString FormatWithKind(const Elements& els, PictureKind kind, const Value& v, double number, bool withSign) {
  switch (kind) {
    case PictureKind::Number: return FormatNumberWith(els, number, withSign);
    case PictureKind::Date: return FormatDateWith(els, v.kind == Value::Date ? v.date : DateOfSerial(number));
    case PictureKind::Text: return FormatTextWith(els, v.text);
    case PictureKind::LiteralOnly: break;
  }
  return LiteralsOf(els);
}

QString FormatNumericValue(const QStringList& sections, const Value& v) {
  const double number = v.kind == Value::Date ? SerialOfDate(v.date) : v.number;
  qsizetype chosen = 0;
  // The second section serves negatives and the third zero. A missing or empty one falls back to
  // the first, so only the first can be empty below.
  if (number < 0 && sections.size() >= 2 && !sections[1].isEmpty()) chosen = 1;
  else if (number == 0 && sections.size() >= 3 && !sections[2].isEmpty()) chosen = 2;
  if (sections[chosen].isEmpty()) return PlainText(v);
  const Elements els = ReadElements(sections[chosen]);
  const PictureKind kind = KindOf(els);
  // A date is shown from its own day and second, not from the serial, which loses its sign in the
  // second section.
  if (kind == PictureKind::Date && v.kind == Value::Date) return FormatDateWith(els, v.date);
  // A section meant for negatives writes its own sign and so gets the absolute value: -2.5 gives
  // (2.5) under 0.0;(0.0), but -2.5 under 0.0 alone.
  return FormatWithKind(els, kind, v, chosen == 0 ? number : std::fabs(number), chosen == 0);
}

QString FormatTextValue(const QStringList& sections, const Value& v) {
  const qsizetype chosen = v.text.isEmpty() && sections.size() >= 2 ? 1 : 0;
  const Elements els = ReadElements(sections[chosen]);
  const PictureKind kind = KindOf(els);
  // Text under a number or date picture is returned unchanged. Literals alone replace only an
  // empty text, as the second section of @;"none" does.
  if (kind == PictureKind::Text || (chosen == 1 && kind == PictureKind::LiteralOnly))
    return FormatTextWith(els, v.text);
  return v.text;
}

// The named forms that are no picture of their own.
bool NamedForm(const QString& name, const Value& v, QString& out) {
  const QString key = Trim(name).toLower();
  static const struct { const char* name; const char16_t* picture; } pictures[] = {
      {"currency", u"\u00A5#,##0"}, {"fixed", u"0.00"},           {"standard", u"#,##0.00"},
      {"percent", u"0.00%"},         {"scientific", u"0.00E+00"}, {"general date", u"c"},
      {"long date", u"dddddd"},      {"medium date", u"yy-mm-dd"}, {"short date", u"ddddd"},
      {"long time", u"ttttt"},       {"medium time", u"hh:nn AMPM"}, {"short time", u"hh:nn"},
  };
  for (const auto& p : pictures) {
    if (key != QLatin1String(p.name)) continue;
    // Each of these pictures is a single section, so a negative number keeps its minus. 13:05
    // under medium time gives 01:05 午後.
    out = v.kind == Value::Text ? v.text : FormatNumericValue({QString::fromUtf16(p.picture)}, v);
    return true;
  }
  if (key == QLatin1String("general number")) {
    out = v.kind == Value::Text ? v.text : NumberText(v.kind == Value::Date ? SerialOfDate(v.date) : v.number);
    return true;
  }
  static const struct { const char* name; const char* yes; const char* no; } words[] = {
      {"yes/no", "Yes", "No"}, {"true/false", "True", "False"}, {"on/off", "On", "Off"}};
  for (const auto& w : words) {
    if (key != QLatin1String(w.name)) continue;
    if (v.kind == Value::Text) out = v.text;
    else out = QLatin1String((v.kind == Value::Date ? SerialOfDate(v.date) : v.number) != 0 ? w.yes : w.no);
    return true;
  }
  return false;
}

}  // namespace

// Named forms are tried before the sections, because the letters of a name would otherwise be read
// as picture characters. Text values branch off last, since their second section stands for empty
// text and not for negatives.
QString FormatValue(const QString& value, const QString& picture) {
  const Value v = ReadValue(value);
  if (picture.isEmpty()) return PlainText(v);
  QString named;
  if (NamedForm(picture, v, named)) return named;
  const QStringList sections = SplitSections(picture);
  if (v.kind == Value::Text) return FormatTextValue(sections, v);
  return FormatNumericValue(sections, v);
}

}  // namespace kiv
