// The standard value formatting behind 書式: a value and a picture in the
// language programs know from Basic's Format, with Japanese regional forms (yen,
// yyyy/mm/dd, 午前/午後, the era names) whatever the machine's locale.
//
// A value that reads as a number is formatted as a number, one that reads as a
// date or time as a date-time, anything else as text. The picture is:
// - a named form: General Number, Currency, Fixed, Standard, Percent,
//   Scientific, Yes/No, True/False, On/Off, General Date, Long Date,
//   Medium Date, Short Date, Long Time, Medium Time, Short Time;
// - or up to four sections separated by ";" (positive; negative; zero; unused
//   for numbers, non-empty; empty for text), made of
//   numbers: 0 # . , (grouping; before the point: ÷1000) % E+ E- e+ e-;
//   dates: d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy
//     h hh n nn s ss ttttt c AM/PM am/pm A/P a/p AMPM g gg ggg e ee : /
//     (Sunday is the first day of the week, the week of 1 January the first week);
//   text: @ & < > !;
//   and literal text: "quoted", \x, and any other character.
#pragma once
#include <QString>

namespace kiv {

// The value formatted by the picture; an empty picture gives the value's own
// text form. A date beyond the calendar fails (EngineFailure).
QString FormatValue(const QString& value, const QString& picture);

}  // namespace kiv
