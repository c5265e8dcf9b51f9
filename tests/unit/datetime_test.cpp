#include "functions/datetime.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Does no range check, so the time has to lie within one day: 9:05:03 gives 9 * 3600 + 5 * 60 + 3
// = 32703 seconds.
DateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return {DaysFromCivil(y, m, d), h * 3600 + n * 60 + s};
}

// Refusals become a text that no formatted date can equal, so one table covers both outcomes.
QString Parsed(const char* text) {
  DateTime dt;
  if (!ParseDateTime(QString::fromUtf8(text), dt)) return QStringLiteral("<none>");
  return DateTimeText(dt);
}

}  // namespace

TEST(DateTime, SerialsCountFromTheZeroDate) {
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
  EXPECT_EQ(DaysFromCivil(1900, 1, 1), 2);
  EXPECT_EQ(DaysFromCivil(2006, 8, 17), 38946);
  EXPECT_EQ(DaysFromCivil(1899, 12, 29), -1);
  // round trip over the whole calendar, leap days included
  for (qint64 day = DaysFromCivil(100, 1, 1); day <= DaysFromCivil(9999, 12, 31); day += 97) {
    // The step of 97 days keeps the loop short while the samples drift through months and days.
    // ASSERT stops at the first mismatch instead of repeating it for thousands of days.
    CivilDate c = CivilFromDays(day);
    ASSERT_EQ(DaysFromCivil(c.Year, c.Month, c.Day), day);
  }
  // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2004, 2), 29);
  // The calendar includes both end days, 100/1/1 and 9999/12/31; one day beyond either is out.
  EXPECT_TRUE(InCalendar(DaysFromCivil(100, 1, 1)));
  EXPECT_FALSE(InCalendar(DaysFromCivil(100, 1, 1) - 1));
  EXPECT_FALSE(InCalendar(DaysFromCivil(9999, 12, 31) + 1));
}

TEST(DateTime, WeekdaysBeginOnSunday) {
  EXPECT_EQ(WeekdayOf(0), 7);  // 1899/12/30 was a Saturday
  EXPECT_EQ(WeekdayOf(DaysFromCivil(2006, 8, 17)), 5);
  EXPECT_EQ(WeekdayOf(DaysFromCivil(2006, 8, 20)), 1);
  // Negative serials need care, as the C++ remainder keeps the sign and a plain day % 7 could fall
  // below zero.
  EXPECT_EQ(WeekdayOf(DaysFromCivil(1800, 1, 1)), 4);  // before the zero date: a Wednesday
  EXPECT_EQ(WeekdayName(1), QStringLiteral("日曜日"));
  EXPECT_EQ(WeekdayName(7), QStringLiteral("土曜日"));
  // Numbers outside 1 to 7 have no name; 0 gives an empty text.
  EXPECT_EQ(WeekdayName(0), QString());
}

TEST(DateTime, TextForm) {
  EXPECT_EQ(DateTimeText(At(2006, 8, 17, 9, 5, 3)), QStringLiteral("2006/08/17 9:05:03"));
  EXPECT_EQ(DateTimeText(At(2006, 8, 17)), QStringLiteral("2006/08/17"));
  // Day 0 stands for a time without a date, so only the time is written, even at midnight. On
  // other days it is the midnight time that is left out, as in the line above.
  EXPECT_EQ(DateTimeText({0, 13 * 3600 + 30 * 60}), QStringLiteral("13:30:00"));
  EXPECT_EQ(DateTimeText({0, 0}), QStringLiteral("0:00:00"));
  EXPECT_EQ(DateTimeText(At(999, 1, 2, 23, 59, 59)), QStringLiteral("0999/01/02 23:59:59"));
}

TEST(DateTime, ParsesTheDateForms) {
  // Two-digit years turn over between 29 and 30: 29 becomes 2029, 30 becomes 1930. Both date
  // separators must be the same, and the time needs a space before it unless the date ends in 日.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"2006/8/17", "2006/08/17"},
      {"2006-08-17", "2006/08/17"},
      {"2006年8月17日", "2006/08/17"},
      {"2006/08/17 9:05:03", "2006/08/17 9:05:03"},
      {"2006/08/17 9:05", "2006/08/17 9:05:00"},
      {"  2006/8/17\u30009:05  ", "2006/08/17 9:05:00"},
      {"2006年8月17日9時5分3秒", "2006/08/17 9:05:03"},
      {"2006年8月17日 9時", "2006/08/17 9:00:00"},
      {"13:30", "13:30:00"},
      {"0:00:00", "0:00:00"},
      {"06/8/17", "2006/08/17"},  // two-digit years through the window
      {"29/1/1", "2029/01/01"},
      {"30/1/1", "1930/01/01"},
      {"2004/2/29", "2004/02/29"},
      // not dates
      {"", "<none>"},
      {"abc", "<none>"},
      {"2006", "<none>"},
      {"2006/2/29", "<none>"},
      {"2006/13/1", "<none>"},
      {"2006/1/0", "<none>"},
      {"2006/8-17", "<none>"},
      {"2006/8/17 25:00", "<none>"},
      {"2006/8/17 9:60", "<none>"},
      {"2006/8/179:05", "<none>"},
      {"2006/8/17 9:05 x", "<none>"},
      {"12345/1/1", "<none>"},
      {"0099/1/1", "<none>"},  // four digits are taken as written: before the calendar
      {"9:", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), QString::fromUtf8(c.expected)) << c.text;
}

// Months carry into years and days then run on from that month: month 25 of 2006 is January 2008,
// so day 31 gives 2008/01/31. Day 0 is the last day of the month before. Years below 100 go
// through the two-digit window, and a result outside the calendar is refused.
TEST(DateTime, PartsCarryIntoNeighbouringUnits) {
  struct Case {
    int y, m, d;
    const char* expected;
  } cases[] = {
      {2006, 13, 1, "2007/01/01"},  {2006, 0, 1, "2005/12/01"},   {2006, 3, 0, "2006/02/28"},
      {2006, 1, 32, "2006/02/01"},  {2006, -11, 1, "2005/01/01"}, {2006, 25, 31, "2008/01/31"},
      {6, 8, 17, "2006/08/17"},     {99, 1, 1, "1999/01/01"},     {9999, 12, 31, "9999/12/31"},
      {9999, 13, 1, "<none>"},      {100, 1, 0, "<none>"},        {-1, 1, 1, "<none>"},
  };
  for (const Case& c : cases) {
    qint64 day = 0;
    QString got = DateFromParts(c.y, c.m, c.d, day) ? DateText(day) : QStringLiteral("<none>");
    EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.y << "/" << c.m << "/" << c.d;
  }
  // Hours do not wrap at 24: 25 * 3600 = 90000, and negative parts give negative seconds.
  EXPECT_EQ(SecondsFromParts(25, 0, 0), 90000);
  EXPECT_EQ(SecondsFromParts(0, -1, 0), -60);
}

TEST(DateTime, IntervalCodesAndWords) {
  Interval unit;
  // Case is ignored, but the code must be complete: m is accepted, mm is not. Minutes are n
  // because m is the month.
  for (const char* code : {"yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s", "YYYY", "M"})
    EXPECT_TRUE(IntervalFromCode(QString::fromUtf8(code), unit)) << code;
  for (const char* code : {"", "yy", "mm", "x", "6", "年"})
    EXPECT_FALSE(IntervalFromCode(QString::fromUtf8(code), unit)) << code;
  // Words are turned into codes here, since IntervalFromCode refuses 年 itself. A text that is no
  // known word comes back unchanged.
  EXPECT_EQ(IntervalCodeOfWord(QStringLiteral("年")), QStringLiteral("yyyy"));
  EXPECT_EQ(IntervalCodeOfWord(QStringLiteral("分")), QStringLiteral("n"));
  EXPECT_EQ(IntervalCodeOfWord(QStringLiteral("週")), QStringLiteral("ww"));
  EXPECT_EQ(IntervalCodeOfWord(QStringLiteral("q")), QStringLiteral("q"));
  EXPECT_EQ(IntervalCodeOfWord(QStringLiteral("年月")), QStringLiteral("年月"));
}

TEST(DateTime, AddKeepsTheDayOfMonthOrTakesTheLast) {
  // Month, Quarter and Year move the month and then cap the day: 2006/11/30 plus one quarter lands
  // in February 2007, which ends on the 28th. The other units add fixed days or seconds and carry
  // over midnight. Weekday adds plain days, weekends included: Thursday 2006/08/17 plus 3 is
  // Sunday the 20th.
  struct Case {
    Interval unit;
    double amount;
    DateTime from;
    const char* expected;
  } cases[] = {
      {Interval::Month, 1, At(2006, 1, 31), "2006/02/28"},
      {Interval::Month, 1, At(2004, 1, 31), "2004/02/29"},
      {Interval::Month, -1, At(2006, 3, 31), "2006/02/28"},
      {Interval::Month, 13, At(2006, 1, 15, 8), "2007/02/15 8:00:00"},
      {Interval::Year, 1, At(2004, 2, 29), "2005/02/28"},
      {Interval::Quarter, 1, At(2006, 11, 30), "2007/02/28"},
      {Interval::Day, -1, At(2006, 3, 1), "2006/02/28"},
      {Interval::DayOfYear, 1, At(2006, 12, 31), "2007/01/01"},
      {Interval::Weekday, 3, At(2006, 8, 17), "2006/08/20"},
      {Interval::Week, 2, At(2006, 8, 17), "2006/08/31"},
      {Interval::Hour, 3, At(2006, 8, 17, 22), "2006/08/18 1:00:00"},
      {Interval::Minute, -1, At(2006, 1, 1), "2005/12/31 23:59:00"},
      {Interval::Second, 86400, At(2006, 1, 1), "2006/01/02"},
      {Interval::Hour, 1, {0, 13 * 3600}, "14:00:00"},
      {Interval::Day, 1.9, At(2006, 1, 1), "2006/01/02"},    // the fraction is dropped
      {Interval::Day, -1.9, At(2006, 1, 1), "2005/12/31"},
      {Interval::Day, 1, At(9999, 12, 31), "<none>"},
      {Interval::Year, -1907, At(2006, 1, 1), "<none>"},
      {Interval::Second, 1e300, At(2006, 1, 1), "<none>"},
      {Interval::Month, 1e12, At(2006, 1, 1), "<none>"},
  };
  for (const Case& c : cases) {
    DateTime out;
    // DateAdd must refuse results outside the calendar, such as 2006 - 1907 = year 99. Huge
    // amounts like 1e300 fit no integer type, and converting them would be undefined in C++.
    QString got = DateAdd(c.unit, c.amount, c.from, out) ? DateTimeText(out) : QStringLiteral("<none>");
    EXPECT_EQ(got, QString::fromUtf8(c.expected)) << DateTimeText(c.from).toStdString() << " + " << c.amount;
  }
}

TEST(DateTime, DiffCountsBoundariesCrossed) {
  // Most units count the boundaries between two moments, not the time elapsed: one day from
  // 2006/12/31 to 2007/01/01 already makes a year. Week counts the Sundays reached, whereas
  // Weekday counts full spans of seven days, so 08/17 to 08/23 is 0 and to 08/24 is 1. Swapped
  // arguments give negative counts.
  struct Case {
    Interval unit;
    DateTime first, second;
    qint64 expected;
  } cases[] = {
      {Interval::Year, At(2006, 12, 31), At(2007, 1, 1), 1},
      {Interval::Year, At(2006, 1, 1), At(2006, 12, 31), 0},
      {Interval::Quarter, At(2006, 3, 31), At(2006, 4, 1), 1},
      {Interval::Month, At(2006, 1, 31), At(2006, 2, 1), 1},
      {Interval::Month, At(2007, 1, 1), At(2006, 12, 31), -1},
      {Interval::Day, At(2006, 8, 17), At(2006, 8, 20), 3},
      {Interval::Day, At(2006, 8, 20), At(2006, 8, 17), -3},
      {Interval::Day, At(2006, 8, 17, 23), At(2006, 8, 18, 1), 1},  // a midnight crossed
      {Interval::Day, At(2006, 8, 17, 1), At(2006, 8, 17, 23), 0},
      {Interval::Week, At(2006, 8, 17), At(2006, 8, 20), 1},  // Thursday to Sunday
      {Interval::Week, At(2006, 8, 20), At(2006, 8, 26), 0},  // Sunday to Saturday
      {Interval::Week, At(2006, 8, 20), At(2006, 8, 27), 1},
      {Interval::Week, At(2006, 8, 20), At(2006, 8, 17), -1},
      {Interval::Weekday, At(2006, 8, 17), At(2006, 8, 23), 0},
      {Interval::Weekday, At(2006, 8, 17), At(2006, 8, 24), 1},
      {Interval::Weekday, At(2006, 8, 24), At(2006, 8, 17), -1},
      {Interval::Hour, At(2006, 8, 17, 0, 59), At(2006, 8, 17, 1, 0), 1},
      {Interval::Hour, At(2006, 8, 17, 1, 0), At(2006, 8, 17, 1, 59), 0},
      {Interval::Minute, At(2006, 8, 17, 0, 0, 59), At(2006, 8, 17, 0, 1, 0), 1},
      {Interval::Second, At(2006, 8, 17), At(2006, 8, 16, 23, 59, 59), -1},
      {Interval::Hour, At(1899, 12, 29, 23), At(1899, 12, 30, 1), 2},  // across the zero date
  };
  // In the last row the hours counted from the zero date are -24 + 23 = -1 and 1, hence a
  // difference of 2.
  for (const Case& c : cases)
    EXPECT_EQ(DateDiff(c.unit, c.first, c.second), c.expected)
        << DateTimeText(c.first).toStdString() << " .. " << DateTimeText(c.second).toStdString();
}
