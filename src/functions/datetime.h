// Date-times of the language: a calendar day counted from the zero date
// (1899/12/30 is day 0, as in the date serials programs know) and a second of
// that day; their text forms, the date-text parser, and date arithmetic by
// interval codes (yyyy q m y d w ww h n s). No clock is read here.
#pragma once
#include <QString>
#include <QtGlobal>

namespace kiv {

inline constexpr int SecondsPerDay = 86400;

struct DateTime {
  qint64 Day = 0;  // days from 1899/12/30
  int Second = 0;  // 0 .. 86399
  qint64 TotalSeconds() const { return Day * SecondsPerDay + Second; }
  bool operator==(const DateTime&) const = default;
};

struct CivilDate {
  int Year = 1899, Month = 12, Day = 30;
};

// Proleptic Gregorian calendar; the month and day must be in range.
qint64 DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(qint64 days);
int DaysInMonth(int year, int month);
// Dates are between 100/01/01 and 9999/12/31.
bool InCalendar(qint64 day);
// The two-digit-year window: 0..29 are 2000..2029, 30..99 are 1930..1999.
int WindowYear(int year);

// Sunday 1 .. Saturday 7.
int WeekdayOf(qint64 day);
// 日曜日 .. 土曜日; the empty text outside 1..7.
QString WeekdayName(int weekday);

// The date with carries: month 13 is January of the next year, month 0 December
// of the year before, day 0 the last day of the month before; a year 0..99 goes
// through the window. False outside the calendar.
bool DateFromParts(int year, int month, int day, qint64& out);
// Seconds of hours, minutes and seconds with carries (may exceed a day or be negative).
qint64 SecondsFromParts(int hour, int minute, int second);
// A total of seconds from the zero date as a date-time; false outside the calendar.
bool FromTotalSeconds(qint64 total, DateTime& out);

// Reads a date-time text: y/m/d, y-m-d or y年m月d日 (a one- or two-digit year
// through the window), optionally followed by a time h:mm, h:mm:ss or h時m分s秒;
// or a time alone (date part the zero date). False for anything else.
bool ParseDateTime(const QString& text, DateTime& out);

// yyyy/mm/dd
QString DateText(qint64 day);
// h:mm:ss
QString TimeText(int second);
// The date-time text form: yyyy/mm/dd, a space and h:mm:ss unless midnight;
// the time alone when the date is the zero date.
QString DateTimeText(const DateTime& dt);

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// yyyy, q, m, y, d, w, ww, h, n, s, in either case; false for any other text.
bool IntervalFromCode(const QString& code, Interval& out);
// The interval code of a unit word (年 月 日 時 分 秒 週); any other text is
// returned unchanged.
QString IntervalCodeOfWord(const QString& word);

// Moves a date-time by whole units (a fraction of the amount is dropped). By
// months, quarters or years the day of the month is kept when the target month
// has it, else that month's last day. False when the result leaves the calendar.
bool DateAdd(Interval unit, double amount, const DateTime& from, DateTime& out);
// The number of unit boundaries crossed from `first` to `second` (negative when
// `second` is earlier); weeks begin on Sunday.
qint64 DateDiff(Interval unit, const DateTime& first, const DateTime& second);

}  // namespace kiv
