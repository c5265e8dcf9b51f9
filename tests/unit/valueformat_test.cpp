/*
 * Checks FormatValue with tables of value, picture and wanted text. ExpectTable runs each row
 * through SkipFailure, so an engine failure shows up as a failed row and not as an escaping
 * exception. The tables go from digit pictures through sections, dates and text placeholders to
 * the named forms. The last test turns the check round and wants the failure, for dates beyond the
 * calendar.
 */
#include "functions/valueformat.h"

#include <gtest/gtest.h>

#include "engine/core.h"

using namespace kiv;

namespace {

struct Case {
  const char* value;
  const char* picture;
  const char* want;
};

// The ASSERT leaves only this function, so a row that fails in the engine skips the rest of its
// table, while a wrong text is reported and the next row runs.
void ExpectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The rows share one check line, so the trace is what tells which value and picture went
    // wrong.
    SCOPED_TRACE(std::string(c.value) + " / " + c.picture);
    QString got;
    ASSERT_TRUE(SkipFailure([&] { got = FormatValue(QString::fromUtf8(c.value), QString::fromUtf8(c.picture)); }));
    EXPECT_EQ(got.toStdString(), c.want);
  }
}

}  // namespace

// Extra whole digits are kept: 123456 with "00" stays 123456. Literals inside a picture are placed
// counting digits from the right, so 12 with "000-0000" fills up to 000-0012. 1.005 as a double
// lies slightly below 1.005 and would round to 1.00, so the rounding must work on the decimal
// digits.
TEST(ValueFormat, DigitPlacesPointAndGrouping) {
  ExpectTable({
      {"1234.5", "#,##0.00", "1,234.50"},
      {"-1234.5", "#,##0.00", "-1,234.50"},
      {"1234567.891", "#,##0.0", "1,234,567.9"},
      {"0", "#,##0", "0"},
      {"0", "#", ""},
      {"0.5", "#.##", ".5"},
      {"1", "#.##", "1."},
      {"1.5", "0.0#", "1.5"},
      {"1.25", "0.0#", "1.25"},
      {"12", "0000", "0012"},
      {"123456", "00", "123456"},
      {"2.5", "0", "3"},        // halves away from zero
      {"-2.5", "0", "-3"},
      {"0.125", "0.00", "0.13"},
      {"1.005", "0.00", "1.01"},  // decimal, not binary, rounding
      {"-0.001", "0.00", "0.00"},  // no minus sign on a zero
      {"9.999", "0.00", "10.00"},
      {"1234567", "000-0000", "123-4567"},
      {"12", "000-0000", "000-0012"},
      {"１２３４", "#,##0", "1,234"},  // full-width digits read as a number
      {"1E+20", "#,##0", "100,000,000,000,000,000,000"},
      {"12.5", ".00", "12.50"},
  });
}

// Each comma after the last whole digit place divides by 1000: 1234567 becomes 1234.567 and shows
// as 1,235. With an exponent, rounding can carry: 9.999 rounds to 10.00, so the point moves and
// the result is 1.00E+01. "E-" writes a sign only for a negative exponent. A single "(0)" is no
// negative section, so -5 keeps its minus sign in front.
TEST(ValueFormat, ScalingPercentExponentAndLiterals) {
  ExpectTable({
      {"1234567", "#,##0,", "1,235"},
      {"1234567890", "0,,.0", "1234.6"},
      {"0.256", "0.0%", "25.6%"},
      {"1234.5", "0.00E+00", "1.23E+03"},
      {"0.00012345", "0.00E+00", "1.23E-04"},
      {"0.00012345", "0.00E-00", "1.23E-04"},
      {"1234.5", "0.00E-00", "1.23E03"},
      {"1234.5", "00.0e+0", "12.3e+2"},
      {"9.999", "0.00E+00", "1.00E+01"},
      {"0", "0.0E+00", "0.0E+00"},
      {"5", "\"No. \"0", "No. 5"},
      {"5", "\\#0\\%", "#5%"},
      {"-5", "(0)", "-(5)"},
  });
}

// The sections serve positive, negative and zero in that order. A negative section of its own
// writes no minus sign, so -5 gives (5), and with only two sections zero uses the first. For text
// pictures the second section takes the empty text.
TEST(ValueFormat, Sections) {
  ExpectTable({
      {"5", "0;(0);\"zero\"", "5"},
      {"-5", "0;(0);\"zero\"", "(5)"},
      {"0", "0;(0);\"zero\"", "zero"},
      {"-5", "0;;\"zero\"", "-5"},   // an empty negative section: the first, with its sign
      {"0", "0.0;(0.0)", "0.0"},
      {"5", ";(0)", "5"},            // an empty first section: the number as it is
      {"", "@;\"empty\"", "empty"},
      {"abc", "@;\"empty\"", "abc"},
  });
}

TEST(ValueFormat, DatesAndTimes) {
  ExpectTable({
      {"2006/01/31", "yyyy/mm/dd", "2006/01/31"},
      {"2006/1/5 15:04:05", "yy-m-d h:nn:ss", "06-1-5 15:04:05"},
      {"2006/1/5 15:04:05", "hh:mm", "15:04"},       // mm after an hour is the minute
      {"2006/1/5 15:04:05", "mm:ss", "04:05"},       // and before a second
      {"2006/1/5 15:04:05", "mmm mmmm m", "1月 1月 1"},
      {"2006/1/5 15:04:05", "h:nn AM/PM", "3:04 PM"},
      {"2006/1/5 0:04:05", "h:nn am/pm", "12:04 am"},
      {"2006/1/5 15:04:05", "hh:nn AMPM", "03:04 午後"},
      {"2006/1/5 9:04:05", "h A/P", "9 A"},
      {"2006/1/1", "ddd dddd w ww y q", "日 日曜日 1 1 1 1"},
      {"2006/1/7", "ddd w ww", "土 7 1"},
      {"2006/1/8", "ddd w ww", "日 1 2"},          // a new week begins on Sunday
      {"2006/12/31", "y ww q", "365 53 4"},
      {"2006/1/31", "ddddd|dddddd", "2006/01/31|2006年1月31日"},
      {"2006/1/31 7:08:09", "ttttt|c", "7:08:09|2006/01/31 7:08:09"},
      {"1989/1/7", "ggge年", "昭和64年"},
      {"1989/1/8", "ggge年", "平成1年"},
      {"2019/5/1", "gg ee g", "令 01 R"},
      {"2006/1/31", "YYYY/MM/DD", "2006/01/31"},    // the codes in either case
      {"2006/1/31", "yyyy\"年\"m\"月\"", "2006年1月"},
      {"38748", "yyyy/mm/dd", "2006/01/31"},       // a number as a date serial
      {"38748.5", "yyyy/mm/dd hh:nn", "2006/01/31 12:00"},
      {"-1.25", "yyyy/mm/dd h:nn", "1899/12/29 6:00"},
      {"2006/01/31", "0.00", "38748.00"},          // a date as its serial
      {"12:00", "0.00", "0.50"},
  });
}

// Places are filled from the right, and an unfilled @ gives a space while & gives nothing. "!"
// fills from the left, which moves the spaces to the end. Characters beyond the places are kept:
// "abcdef" with "@@@" stays whole.
TEST(ValueFormat, TextPlaceholders) {
  ExpectTable({
      {"abc", "@@@@@", "  abc"},
      {"abc", "!@@@@@", "abc  "},
      {"abc", "&&&&&", "abc"},
      {"abcdef", "@@@", "abcdef"},
      {"abcdef", "!@@@", "abcdef"},
      {"0312345678", "@@-@@@@-@@@@", "03-1234-5678"},
      {"abc", ">@@@", "ABC"},
      {"ABC", "<&&&", "abc"},
      {"abc", "0.00", "abc"},  // a text is not a number
      {"123", "@@@@@", "  123"},
  });
}

// Names match in either case. Currency has no decimals, so 1234.5 rounds up to 1,235. In the
// two-word forms any number but zero counts as yes, true or on, as -1 and 2 show.
TEST(ValueFormat, NamedFormsAndPlainValues) {
  ExpectTable({
      {"1234.5", "", "1234.5"},
      {"2006/1/5", "", "2006/01/05"},
      {"abc", "", "abc"},
      {"1234.5", "Currency", "\u00A51,235"},
      {"-1234.5", "currency", "-\u00A51,235"},
      {"1234.5", "Fixed", "1234.50"},
      {"1234.5", "Standard", "1,234.50"},
      {"0.5", "Percent", "50.00%"},
      {"1234.5", "Scientific", "1.23E+03"},
      {"1234.5", "General Number", "1234.5"},
      {"0", "Yes/No", "No"},
      {"-1", "True/False", "True"},
      {"2", "On/Off", "On"},
      {"2006/1/5 15:04:05", "Long Date", "2006年1月5日"},
      {"2006/1/5 15:04:05", "Medium Date", "06-01-05"},
      {"2006/1/5 15:04:05", "Short Date", "2006/01/05"},
      {"2006/1/5 15:04:05", "Long Time", "15:04:05"},
      {"2006/1/5 15:04:05", "Medium Time", "03:04 午後"},
      {"2006/1/5 15:04:05", "Short Time", "15:04"},
      {"2006/1/5 15:04:05", "General Date", "2006/01/05 15:04:05"},
      {"abc", "Standard", "abc"},
  });
}

TEST(ValueFormat, ADateBeyondTheCalendarFails) {
  EXPECT_FALSE(SkipFailure([] { FormatValue(QStringLiteral("99999999"), QStringLiteral("yyyy")); }));
  // 1E+300 fits no integer type, so the range has to be judged while the value is still a double,
  // before it becomes a day count.
  EXPECT_FALSE(SkipFailure([] { FormatValue(QStringLiteral("1E+300"), QStringLiteral("yyyy")); }));
}
