// When each form of a value (text, number, cells, line index) is good, and
// that every change of the text lets the others go.
#include "engine/value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/listtext.h"

using namespace kiv;

TEST(Value, ANumberStandsAloneUntilReadAsText) {
  KivValue v;
  v.SetNumber(42);
  double n = 0;
  EXPECT_FALSE(v.isEmpty());
  ASSERT_TRUE(v.NumberAlone(n));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(v.Text(), u"42"_qs);
  EXPECT_FALSE(v.NumberAlone(n));  // written now
  ASSERT_TRUE(v.ToNumber(n));      // and still known beside the text
  EXPECT_EQ(n, 42);
}

// A variable's number that its text would not read back as gets the text at
// once; its number is the one the text reads as.
TEST(Value, ANumberNoTextReadsBackAsIsWrittenAtOnce) {
  KivValue v;
  v.SetNumber(0.1 + 0.2);
  double n = 0;
  EXPECT_FALSE(v.NumberAlone(n));
  EXPECT_EQ(v.Text(), u"0.3"_qs);
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 0.3);
  v.SetNumber(1e15);  // no whole number below 1E15: its text form is the exponent form
  EXPECT_FALSE(v.NumberAlone(n));
  EXPECT_EQ(v.Text(), u"1E+15"_qs);
}

// それ passes any number as it came until its text is read; then the number is
// the one the text reads as.
TEST(Value, AHeldNumberPassesAsItCame) {
  KivValue v;
  v.HoldNumber(0.1 + 0.2);
  double n = 0;
  ASSERT_TRUE(v.NumberAlone(n));
  EXPECT_EQ(n, 0.1 + 0.2);
  EXPECT_FALSE(v.WholeAlone(n));
  EXPECT_EQ(v.Text(), u"0.3"_qs);
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 0.3);
}

TEST(Value, TextThenNumberThenNewText) {
  KivValue v(u"12"_qs);
  double n = 0;
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 12);
  v.SetText(u"abc"_qs);  // the number of the old text goes with it
  EXPECT_FALSE(v.ToNumber(n));
  EXPECT_FALSE(v.ToNumber(n));  // asked again: still none
  v = u"7"_qs;
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 7);
  v.EditText().append(u'0');  // an edit in place lets it go as well
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 70);
}

TEST(Value, CellsAreFoundForThePresentText) {
  KivValue v(u"a,b、c"_qs);
  EXPECT_EQ(v.Cells().separators, (std::vector<qsizetype>{1, 3}));
  EXPECT_FALSE(v.CellsAllCommas());
  v.SetText(u"xy,z"_qs);
  EXPECT_EQ(v.Cells().separators, (std::vector<qsizetype>{2}));
  EXPECT_TRUE(v.CellsAllCommas());
  v.Append(u",w");
  EXPECT_EQ(v.Cells().separators, (std::vector<qsizetype>{2, 4}));
  v.SetNumber(5);
  EXPECT_TRUE(v.Cells().separators.empty());
  EXPECT_EQ(v.Text(), u"5"_qs);
}

// An edit that keeps the cells in step hands them back; the value goes on
// with them and with its new text.
TEST(Value, TakenCellsComeBackWithTheEdit) {
  KivValue v(u"1,2"_qs);
  Shared<ListCells> cells = v.TakeCells();
  cells->separators.push_back(3);
  cells->numbers = {1, 2, 3};
  v.EditText().append(u",3"_qs);
  v.KeepCells(cells);
  EXPECT_EQ(v.Text(), u"1,2,3"_qs);
  EXPECT_EQ(v.Cells().numbers, (std::vector<double>{1, 2, 3}));
  v.Append(u"4");  // no longer in step: found anew, no numbers
  EXPECT_EQ(v.Cells().separators, (std::vector<qsizetype>{1, 3}));
  EXPECT_TRUE(v.Cells().numbers.empty());
}

// A text is indexed when used by key the second time; any change of the text
// lets the index go, and the new text starts unmarked.
TEST(Value, TheLineIndexIsMadeAtTheSecondUse) {
  KivValue v(u"a=1\r\nb=2"_qs);
  EXPECT_EQ(v.Lines(), nullptr);
  LineIndex* lines = v.Lines();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->LineCount(), 2);
  EXPECT_EQ(v.Lines(), lines);
  v.Append(u"\r\nc=3");
  EXPECT_EQ(v.Lines(), nullptr);
  ASSERT_NE(v.Lines(), nullptr);
  EXPECT_EQ(v.Lines()->LineCount(), 3);
  v.SetText(u"x=1"_qs);
  v.MarkLines();  // given by a write by key: indexed at the next use
  ASSERT_NE(v.Lines(), nullptr);
  EXPECT_TRUE(KivValue().Lines());  // an empty text is indexed at once
}

TEST(Value, TakenLinesComeBackWithTheEdit) {
  KivValue v(u"a=1"_qs);
  v.MarkLines();
  Shared<LineIndex> lines = v.TakeLines();
  ASSERT_TRUE(lines);
  lines->Set(v.EditText(), u"b", u"2"_qs);
  v.KeepLines(lines);
  EXPECT_EQ(v.Text(), u"a=1\r\nb=2"_qs);
  EXPECT_EQ(v.Lines(), lines.get());
  bool notFound = false;
  EXPECT_EQ(lines->Get(v.Text(), u"b", notFound), u"2"_qs);
}

// A copy shares the text and the forms; an edit of either one leaves the
// other with its own text and forms.
TEST(Value, ACopySharesThenDiverges) {
  KivValue a(u"k=1\r\nm=2"_qs);
  a.MarkLines();
  a.Cells();
  KivValue b = a;
  EXPECT_EQ(b.LinesShare(), a.LinesShare());
  EXPECT_EQ(&b.Cells(), &a.Cells());
  Shared<LineIndex> lines = b.TakeLines();
  EXPECT_NE(lines, a.LinesShare());  // b's own now
  lines->Set(b.EditText(), u"k", u"9"_qs);
  b.KeepLines(lines);
  EXPECT_EQ(a.Text(), u"k=1\r\nm=2"_qs);
  EXPECT_EQ(b.Text(), u"k=9\r\nm=2"_qs);
  bool notFound = false;
  EXPECT_EQ(a.Lines()->Get(a.Text(), u"k", notFound), u"1"_qs);
  a.Append(u",x");
  EXPECT_EQ(b.Text(), u"k=9\r\nm=2"_qs);
  EXPECT_EQ(b.Cells().separators.size(), 0u);
  EXPECT_EQ(a.Cells().separators.size(), 1u);
}

// A copy of a value takes a whole number standing alone as a number, any
// other as the text it gives.
TEST(Value, CopyFromPassesAWholeNumberAsANumber) {
  KivValue held, v;
  held.SetNumber(3);
  v.CopyFrom(held);
  double n = 0;
  EXPECT_TRUE(v.WholeAlone(n));
  EXPECT_EQ(n, 3);
  held.HoldNumber(2.5);
  v.CopyFrom(held);
  EXPECT_FALSE(v.NumberAlone(n));
  EXPECT_EQ(v.Text(), u"2.5"_qs);
}

// A value that grows at its end keeps spare room: appending does not move it
// every time.
TEST(Value, AppendingKeepsSpareRoom) {
  KivValue v;
  int moves = 0;
  const QChar* at = nullptr;
  for (int i = 0; i < 100000; ++i) {
    v.Append(u"ab");
    if (v.Text().constData() != at) ++moves, at = v.Text().constData();
  }
  EXPECT_EQ(v.Text().size(), 200000);
  EXPECT_LT(moves, 40);
  double n = 0;
  v.SetNumber(1);
  EXPECT_TRUE(v.NumberAlone(n));
  v.Append(u"0");  // a number alone is written before it grows
  EXPECT_EQ(v.Text(), u"10"_qs);
  EXPECT_FALSE(v.NumberAlone(n));
  ASSERT_TRUE(v.ToNumber(n));
  EXPECT_EQ(n, 10);
}
