/*
 * Converts between calendar dates, clock times, their texts and a pair of day count and second of
 * the day. ParseDateTime walks a text with one Cursor through ReadDate and then ReadTime, and
 * DateTimeText writes forms that it reads back. The arithmetic works on day counts, on total
 * seconds or on months counted from year 0, and checks the result against the calendar limits.
 * Totals are split with FloorDiv and FloorMod, because days before the zero date are negative.
 * Apart from the cursor's Number, a function here that reports failure by false leaves its output
 * argument unwritten.
 */
#include "functions/datetime.h"

#include <QStringList>
#include <cmath>

namespace kiv {

namespace {

// 1970/01/01 is day 25569 of the zero date.
constexpr qint64 UnixEpochDay = 25569;

// C++ division cuts toward zero, so the quotient is lowered by one when there is a remainder and
// the signs differ: -1 / 12 gives 0, and FloorDiv(-1, 12) gives -1.
qint64 FloorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// For a positive b the result lies in 0 .. b-1, also for a negative a: FloorMod(-1, 86400) is
// 86399.
qint64 FloorMod(qint64 a, qint64 b) { return a - FloorDiv(a, b) * b; }

// The limit is worked out on the first call and kept, as is the one below; both days belong to the
// calendar.
const qint64& FirstCalendarDay() {
  static const qint64 day = DaysFromCivil(100, 1, 1);
  return day;
}

const qint64& LastCalendarDay() {
  static const qint64 day = DaysFromCivil(9999, 12, 31);
  return day;
}

// The second of the day is carried over as it is.
bool MoveDays(const DateTime& from, qint64 days, DateTime& out) {
  if (!InCalendar(from.Day + days)) return false;
  out = {from.Day + days, from.Second};
  return true;
}

// ------------------------------------------------------------ the date-text parser

bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x3000) || c == u'\t'; }

// A read position in a text that is held by reference, so the text must outlive the cursor. The
// end is tested before a character is read, and ReadDate and ReadTime share one cursor so that
// each goes on where the other stopped.
class Cursor {
 public:
  explicit Cursor(const QString& text) : s_(text) {}
  bool AtEnd() const { return i_ >= s_.size(); }
  qsizetype Position() const { return i_; }
  void Rewind(qsizetype to) { i_ = to; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(s_[i_])) ++i_;
  }
  bool SkipBlanksAtLeastOne() {
    qsizetype from = i_;
    SkipBlanks();
    return i_ > from;
  }
  // One to `maxDigits` ASCII digits; `digits` tells how many were read.
  bool Number(int maxDigits, int& value, int* digits = nullptr) {
    int n = 0;
    value = 0;
    // The callers allow at most 4 digits, so the value stays far below the limit of int.
    while (!AtEnd() && n < maxDigits && s_[i_] >= u'0' && s_[i_] <= u'9') {
      value = value * 10 + (s_[i_].unicode() - u'0');
      ++i_, ++n;
    }
    // The count is stored on failure too. ReadDate uses it to tell 24 from 0024.
    if (digits) *digits = n;
    // a digit left over means the number is longer than allowed
    return n > 0 && (AtEnd() || !(s_[i_] >= u'0' && s_[i_] <= u'9'));
  }
  // Moves on only when the character matches, so a failed Take leaves the position for the next
  // alternative.
  bool Take(QChar c) {
    if (AtEnd() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  // The null character returned at the end equals none of the separators that ReadDate compares it
  // with.
  QChar Peek() const { return AtEnd() ? QChar() : s_[i_]; }

 private:
  const QString& s_;
  qsizetype i_ = 0;
};

// y/m/d, y-m-d or y年m月d日, checked against the calendar.
bool ReadDate(Cursor& c, qint64& day) {
  int year = 0, month = 0, dom = 0, yearDigits = 0;
  if (!c.Number(4, year, &yearDigits)) return false;
  QChar sep = c.Peek();
  if (sep == u'/' || sep == u'-') {
    c.Take(sep);
    // The second separator must equal the first: 2024/1-5 is refused.
    if (!c.Number(2, month) || !c.Take(sep) || !c.Number(2, dom)) return false;
  } else if (c.Take(u'年')) {
    if (!c.Number(2, month) || !c.Take(u'月') || !c.Number(2, dom) || !c.Take(u'日')) return false;
  } else {
    return false;
  }
  // The digits written decide, not the value: 24 becomes 2024, while 0024 stays 24 and fails the
  // test for years below 100.
  if (yearDigits <= 2) year = WindowYear(year);
  // The month must be tested before DaysInMonth, which uses it as an array index.
  if (year < 100 || month < 1 || month > 12 || dom < 1 || dom > DaysInMonth(year, month)) return false;
  day = DaysFromCivil(year, month, dom);
  return true;
}

// h:mm, h:mm:ss, h時, h時m分 or h時m分s秒.
bool ReadTime(Cursor& c, int& second) {
  int hour = 0, minute = 0, sec = 0;
  if (!c.Number(2, hour)) return false;
  if (c.Take(u':')) {
    if (!c.Number(2, minute)) return false;
    // A second colon commits the text to seconds, so 12:30: with nothing after it fails.
    if (c.Take(u':') && !c.Number(2, sec)) return false;
  } else if (c.Take(u'時')) {
    // After 時 the minutes and seconds are optional. An attempt that does not complete goes back to
    // the end of the last complete unit. For 3時15 that is just after 時, and ParseDateTime then
    // refuses the text because 15 is left over.
    qsizetype at = c.Position();
    if (c.Number(2, minute) && c.Take(u'分')) {
      at = c.Position();
      if (!(c.Number(2, sec) && c.Take(u'秒'))) c.Rewind(at);
    } else {
      c.Rewind(at);
    }
  } else {
    return false;
  }
  // There are no carries in a written time: 24:00 is refused.
  if (hour > 23 || minute > 59 || sec > 59) return false;
  second = hour * 3600 + minute * 60 + sec;
  return true;
}

}  // namespace

// ------------------------------------------------------------ calendar

qint64 DaysFromCivil(int year, int month, int day) {
  // The year is taken to start in March, which puts the leap day at its end. January and February
  // therefore count with the year before.
  qint64 y = qint64(year) - (month <= 2 ? 1 : 0);
  const qint64 era = FloorDiv(y, 400);
  const qint64 yoe = y - era * 400;
  // The day of the year that starts in March. With March as month 0, (153 * m + 2) / 5 is the
  // number of days before month m: 0 for March, 31 for April, 61 for May.
  const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the count from 0000/03/01 to 1970/01/01. That date
  // gives 4 * 146097 + 135080 - 719468 = 0, plus 25569.
  return era * 146097 + doe - 719468 + UnixEpochDay;
}

// The inverse of DaysFromCivil. Day 0 gives z = 693899, era 4, doe 109511, yoe 299, doy 304 and mp
// 9, which is 1899/12/30.
CivilDate CivilFromDays(qint64 days) {
  const qint64 z = days - UnixEpochDay + 719468;
  const qint64 era = FloorDiv(z, 146097);
  const qint64 doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. Without the last term the final day of an era,
  // 146096, would fall into a year 400 that does not exist.
  const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const qint64 mp = (5 * doy + 2) / 153;
  CivilDate c;
  c.Day = int(doy - (153 * mp + 2) / 5 + 1);
  c.Month = int(mp < 10 ? mp + 3 : mp - 9);
  c.Year = int(yoe + era * 400 + (c.Month <= 2 ? 1 : 0));
  return c;
}

// The month must be 1 .. 12. February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return days[month - 1];
}

bool InCalendar(qint64 day) { return day >= FirstCalendarDay() && day <= LastCalendarDay(); }

int WindowYear(int year) {
  // Other years, negative ones included, pass through unchanged, and the callers test the range.
  if (year < 0 || year > 99) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

// Day 0 was a Saturday: FloorMod(6, 7) + 1 is 7. The floor keeps days before it within 1 .. 7.
int WeekdayOf(qint64 day) { return int(FloorMod(day + 6, 7)) + 1; }

QString WeekdayName(int weekday) {
  static const char16_t* names[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日", u"木曜日", u"金曜日", u"土曜日"};
  if (weekday < 1 || weekday > 7) return QString();
  return QString::fromUtf16(names[weekday - 1]);
}

bool DateFromParts(int year, int month, int day, qint64& out) {
  // The window applies before the carry, so year 99 with month 13 is January 2000. For 2024 with
  // month 0 the total is 24287, which splits into year 2023 and month 12.
  const qint64 months = qint64(WindowYear(year)) * 12 + (month - 1);
  const qint64 y = FloorDiv(months, 12);
  if (y < 0 || y > 20000) return false;  // far outside; keeps the arithmetic small
  const int m = int(FloorMod(months, 12)) + 1;
  // The day is added to the first of the month as a plain offset, so day 0 and day 32 need no
  // special case.
  const qint64 result = DaysFromCivil(int(y), m, 1) + (day - 1);
  if (!InCalendar(result)) return false;
  out = result;
  return true;
}

qint64 SecondsFromParts(int hour, int minute, int second) {
  return qint64(hour) * 3600 + qint64(minute) * 60 + second;
}

bool FromTotalSeconds(qint64 total, DateTime& out) {
  DateTime dt;
  // A total of -1 becomes day -1 and second 86399, which keeps the second in its range.
  dt.Day = FloorDiv(total, SecondsPerDay);
  dt.Second = int(FloorMod(total, SecondsPerDay));
  if (!InCalendar(dt.Day)) return false;
  out = dt;
  return true;
}

// ------------------------------------------------------------ texts

bool ParseDateTime(const QString& text, DateTime& out) {
  Cursor c(text);
  c.SkipBlanks();
  DateTime dt;
  // A date is tried first, since a time starts with digits too. For 12:30 ReadDate stops at the
  // colon, and the time is read again from here.
  const qsizetype start = c.Position();
  bool haveDate = ReadDate(c, dt.Day);
  if (!haveDate) {
    c.Rewind(start);
    dt.Day = 0;
  }
  const qsizetype afterDate = c.Position();
  // Blanks after a date are consumed before the test for the end, so a date followed only by
  // blanks is complete.
  bool spaced = c.SkipBlanksAtLeastOne();
  if (!c.AtEnd()) {
    // a time directly after a date needs a blank, except after the 日 of y年m月d日
    bool joined = haveDate && !spaced && afterDate > 0 && text[afterDate - 1] == u'日';
    if (haveDate && !spaced && !joined) return false;
    if (!ReadTime(c, dt.Second)) return false;
    c.SkipBlanks();
  } else if (!haveDate) {
    // Empty and blank texts end here.
    return false;
  }
  if (!c.AtEnd()) return false;
  out = dt;
  return true;
}

QString DateText(qint64 day) {
  CivilDate c = CivilFromDays(day);
  return QStringLiteral("%1/%2/%3")
      .arg(c.Year, 4, 10, QChar(u'0'))
      .arg(c.Month, 2, 10, QChar(u'0'))
      .arg(c.Day, 2, 10, QChar(u'0'));
}

// The hour is not padded: 32700 gives 9:05:00.
QString TimeText(int second) {
  return QStringLiteral("%1:%2:%3")
      .arg(second / 3600)
      .arg(second / 60 % 60, 2, 10, QChar(u'0'))
      .arg(second % 60, 2, 10, QChar(u'0'));
}

QString DateTimeText(const DateTime& dt) {
  // Tested first, so that midnight of the zero date reads 0:00:00 and not as a date.
  if (dt.Day == 0) return TimeText(dt.Second);
  if (dt.Second == 0) return DateText(dt.Day);
  return DateText(dt.Day) + u' ' + TimeText(dt.Second);
}

// ------------------------------------------------------------ interval arithmetic

bool IntervalFromCode(const QString& code, Interval& out) {
  static const struct {
    const char* code;
    Interval unit;
  } codes[] = {{"yyyy", Interval::Year}, {"q", Interval::Quarter}, {"m", Interval::Month},
               {"y", Interval::DayOfYear}, {"d", Interval::Day},    {"w", Interval::Weekday},
               {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
               {"s", Interval::Second}};
  const QString key = code.toLower();
  for (const auto& c : codes) {
    // The whole key is compared, so w and ww stay apart; m is the month and n the minute.
    if (key == QLatin1String(c.code)) {
      out = c.unit;
      return true;
    }
  }
  return false;
}

QString IntervalCodeOfWord(const QString& word) {
  static const struct {
    char16_t word;
    const char* code;
  } words[] = {{u'年', "yyyy"}, {u'月', "m"}, {u'日', "d"}, {u'時', "h"},
               {u'分', "n"},    {u'秒', "s"}, {u'週', "ww"}};
  if (word.size() == 1)
    for (const auto& w : words)
      if (word[0] == QChar(w.word)) return QLatin1String(w.code);
  // Returning other texts as they are lets a caller pass a code such as q on to IntervalFromCode.
  return word;
}

bool DateAdd(Interval unit, double amount, const DateTime& from, DateTime& out) {
  // Beyond this no unit stays inside the calendar (it is more seconds than it holds).
  constexpr double Limit = 4e11;
  // Must come before the conversion to an integer, which is undefined for a NaN or a value out of
  // range. The limit also keeps n * 3600 within 64 bits.
  if (!std::isfinite(amount) || std::fabs(amount) > Limit) return false;
  const qint64 n = qint64(std::trunc(amount));
  qint64 months = 0;
  // The month-based units only set `months` and go on below the switch; the others return from
  // inside it.
  switch (unit) {
    case Interval::Year: months = n * 12; break;
    case Interval::Quarter: months = n * 3; break;
    case Interval::Month: months = n; break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: return MoveDays(from, n, out);
    case Interval::Week: return MoveDays(from, 7 * n, out);
    case Interval::Hour: return FromTotalSeconds(from.TotalSeconds() + n * 3600, out);
    case Interval::Minute: return FromTotalSeconds(from.TotalSeconds() + n * 60, out);
    case Interval::Second: return FromTotalSeconds(from.TotalSeconds() + n, out);
  }
  const CivilDate c = CivilFromDays(from.Day);
  const qint64 total = qint64(c.Year) * 12 + (c.Month - 1) + months;
  const qint64 year = FloorDiv(total, 12);
  if (year < 100 || year > 9999) return false;
  const int month = int(FloorMod(total, 12)) + 1;
  // One month after 2024/01/31 gives month total 24289, which is February 2024, and the day
  // becomes min(31, 29) = 29.
  const int dom = qMin(c.Day, DaysInMonth(int(year), month));
  out = {DaysFromCivil(int(year), month, dom), from.Second};
  return true;
}

qint64 DateDiff(Interval unit, const DateTime& first, const DateTime& second) {
  const CivilDate a = CivilFromDays(first.Day), b = CivilFromDays(second.Day);
  switch (unit) {
    // Compares the year numbers alone: 2023/12/31 to 2024/01/01 counts as 1.
    case Interval::Year: return b.Year - a.Year;
    case Interval::Quarter:
      return (qint64(b.Year) * 4 + (b.Month - 1) / 3) - (qint64(a.Year) * 4 + (a.Month - 1) / 3);
    case Interval::Month: return (qint64(b.Year) * 12 + b.Month) - (qint64(a.Year) * 12 + a.Month);
    case Interval::DayOfYear:
    case Interval::Day: return second.Day - first.Day;
    // Counts full spans of seven days, not Sundays: 6 days apart gives 0 in either direction.
    case Interval::Weekday: return (second.Day - first.Day) / 7;
    case Interval::Week: {
      // weeks begin on Sunday: count the Sundays crossed
      const qint64 sundayA = first.Day - (WeekdayOf(first.Day) - 1);
      const qint64 sundayB = second.Day - (WeekdayOf(second.Day) - 1);
      // Both days are Sundays, so the division is exact. From a Saturday to the next day gives 1.
      return (sundayB - sundayA) / 7;
    }
    // Each side is floored before subtracting, so 10:59:59 to 11:00:00 is one hour.
    case Interval::Hour: return FloorDiv(second.TotalSeconds(), 3600) - FloorDiv(first.TotalSeconds(), 3600);
    case Interval::Minute: return FloorDiv(second.TotalSeconds(), 60) - FloorDiv(first.TotalSeconds(), 60);
    case Interval::Second: return second.TotalSeconds() - first.TotalSeconds();
  }
  return 0;
}

}  // namespace kiv
