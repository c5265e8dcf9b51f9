// The date and time functions: the clock, the parts of a date-time, date
// arithmetic by unit words and interval codes, and reading texts as dates.
#include <QDateTime>
#include <QString>
#include <ctime>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "functions/datetime.h"

namespace kiv {

namespace {

// The local date and time, to the second.
DateTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {DaysFromCivil(d.year(), d.month(), d.day()), t.hour() * 3600 + t.minute() * 60 + t.second()};
}

// The optional date-time argument: the current one when nothing is written,
// else the evaluated text read as a date-time (failing when it is none).
DateTime DateArgument(QString& args) {
  if (Trim(args).isEmpty()) return Now();
  DateTime dt;
  if (!ParseDateTime(EvalValue(args), dt)) Fail();
  return dt;
}

Interval IntervalOf(const QString& code) {
  Interval unit;
  if (!IntervalFromCode(code, unit)) Fail();
  return unit;
}

// Milliseconds since the system started, suspended time included where the
// system counts it; 64-bit, so it neither wraps nor turns negative.
qint64 UptimeMilliseconds() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
#endif
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) Fail();
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ------------------------------------------------------------ the clock

// With numbers, the date-time built from them with carries; the time is always
// written, and hours beyond a day carry into the date.
void FnNow(QString& result, QString& args) {
  if (Trim(args).isEmpty()) {
    result = DateTimeText(Now());
    return;
  }
  qint16 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SplitArgs(args, true, {year, month, day, hour, minute, second});
  qint64 date = 0;
  DateTime dt;
  if (!DateFromParts(year, month, day, date) ||
      !FromTotalSeconds(date * SecondsPerDay + SecondsFromParts(hour, minute, second), dt))
    Fail();
  result = DateText(dt.Day) + u' ' + TimeText(dt.Second);
}

void FnDate(QString& result, QString&) {
  const CivilDate c = CivilFromDays(Now().Day);
  result = QStringLiteral("%1-%2-%3")
               .arg(c.Month, 2, 10, QChar(u'0'))
               .arg(c.Day, 2, 10, QChar(u'0'))
               .arg(c.Year, 4, 10, QChar(u'0'));
}

void FnTime(QString& result, QString&) {
  const int s = Now().Second;
  result = QStringLiteral("%1:%2:%3")
               .arg(s / 3600, 2, 10, QChar(u'0'))
               .arg(s / 60 % 60, 2, 10, QChar(u'0'))
               .arg(s % 60, 2, 10, QChar(u'0'));
}

// Seconds since local midnight, with the 7 significant digits of a single-precision number.
void FnTimer(QString& result, QString&) {
  const float seconds = float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
  result = NumberText(QString::number(double(seconds), 'g', 7).toDouble());
}

void FnUptime(QString& result, QString&) { result = NumberText(double(UptimeMilliseconds()) / 1000.0); }

// ------------------------------------------------------------ parts of a date-time

void FnYear(QString& result, QString& args) { result = QString::number(CivilFromDays(DateArgument(args).Day).Year); }
void FnMonth(QString& result, QString& args) { result = QString::number(CivilFromDays(DateArgument(args).Day).Month); }
void FnDay(QString& result, QString& args) { result = QString::number(CivilFromDays(DateArgument(args).Day).Day); }
void FnHour(QString& result, QString& args) { result = QString::number(DateArgument(args).Second / 3600); }
void FnMinute(QString& result, QString& args) { result = QString::number(DateArgument(args).Second / 60 % 60); }
void FnSecond(QString& result, QString& args) { result = QString::number(DateArgument(args).Second % 60); }
void FnWeekday(QString& result, QString& args) { result = QString::number(WeekdayOf(DateArgument(args).Day)); }
void FnWeekdayName(QString& result, QString& args) { result = WeekdayName(WeekdayOf(DateArgument(args).Day)); }

// ------------------------------------------------------------ date arithmetic

// 週 is taken as calendar weeks here too, as 日付差 takes it.
void FnDateAdd(QString& result, QString& args) {
  QString unitText, dateText;
  double amount = 0;
  SplitArgs(args, true, {unitText, amount, dateText});
  const Interval unit = IntervalOf(IntervalCodeOfWord(unitText));
  DateTime from, moved;
  if (!ParseDateTime(dateText, from) || !DateAdd(unit, amount, from, moved)) Fail();
  result = DateTimeText(moved);
}

void FnDateDiff(QString& result, QString& args) {
  QString unitText, firstText, secondText;
  SplitArgs(args, true, {unitText, firstText, secondText});
  const Interval unit = IntervalOf(IntervalCodeOfWord(unitText));
  DateTime first, second;
  if (!ParseDateTime(firstText, first) || !ParseDateTime(secondText, second)) Fail();
  result = QString::number(DateDiff(unit, first, second));
}

// ------------------------------------------------------------ texts as dates and times

void FnDateValue(QString& result, QString& args) {
  DateTime dt;
  if (!ParseDateTime(ToHalfWidthAscii(EvalValue(args)), dt)) Fail();
  result = DateTimeText({dt.Day, 0});
}

void FnTimeValue(QString& result, QString& args) {
  DateTime dt;
  if (!ParseDateTime(EvalValue(args), dt)) Fail();
  result = TimeText(dt.Second);
}

}  // namespace

void RegisterDateFunctions(NameTable& t) {
  RegisterFunction(t, FnNow, QStringLiteral("今"), 0);
  RegisterFunction(t, FnDate, QStringLiteral("日付"), 0);
  RegisterFunction(t, FnTime, QStringLiteral("時間"), 0);
  RegisterFunction(t, FnTimer, QStringLiteral("タイマー"), 0);
  RegisterFunction(t, FnYear, QStringLiteral("年"), 0);
  RegisterFunction(t, FnMonth, QStringLiteral("月"), 0);
  RegisterFunction(t, FnDay, QStringLiteral("日"), 0);
  RegisterFunction(t, FnHour, QStringLiteral("時"), 0);
  RegisterFunction(t, FnMinute, QStringLiteral("分"), 0);
  RegisterFunction(t, FnSecond, QStringLiteral("秒"), 0);
  RegisterFunction(t, FnWeekday, QStringLiteral("曜日"), 0);
  RegisterFunction(t, FnWeekdayName, QStringLiteral("曜日名"), 0);
  RegisterFunction(t, FnDateAdd, QStringLiteral("日付計算"), 3);
  RegisterFunction(t, FnDateDiff, QStringLiteral("日付差"), 3);
  RegisterFunction(t, FnDateValue, QStringLiteral("日付形式"), 1);
  RegisterFunction(t, FnTimeValue, QStringLiteral("時間形式"), 1);
  RegisterFunction(t, FnUptime, QStringLiteral("起動時間"), 0);
}

}  // namespace kiv
