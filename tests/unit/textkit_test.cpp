/*
 * Checks the text helpers beneath the language: searching outside brackets and quotes, splitting
 * argument lists, and turning text into numbers and back. Positions count from 1 and 0 means not
 * found, so a hit can be passed back as the place to search on from. The splitting tests build on
 * the searching rules, and the typed targets build on the number rules tested further down. Most
 * tests are tables of input and expected result that touch no shared state; the one that raises an
 * engine error sets the error mode and puts it back.
 */
#include <gtest/gtest.h>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/argsplit.h"
#include "engine/textkit.h"

using namespace kiv;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Joined(const QStringList& pieces) { return pieces.join(u'|'); }

// The position is the number of characters from the start that are looked at, so 0 looks at none
// and a value beyond the end looks at the whole text.
struct PosCase {
  const char16_t* text;
  qsizetype position;
  bool inside;
};

}  // namespace

TEST(TextKit, InsideBracketsCountsBalancedKindsOnly) {
  // Inside means that the openers and closers among the first characters differ in number, given
  // that the whole text has as many of each. In "（（a）,b）" the first 5 hold two openers and one
  // closer, so the comma is protected. In "「a,b" the closer is missing altogether and nothing is.
  const PosCase cases[] = {
      {u"（a）", 1, true},   {u"（a）", 2, true},    {u"（a）", 3, false},
      {u"（a）", 0, false},  {u"x）y（z", 2, true},  {u"x）y（z", 4, false},
      {u"「a,b", 3, false},  {u"(a,b)", 3, false},  {u"（（a）,b）", 5, true},
      {u"（（a）,b）", 4, true}, {u"［「a］」", 3, true}, {u"（a）b", 99, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInsideBrackets(QStringView(c.text), c.position), c.inside)
        << QString::fromUtf16(c.text).toStdString() << " @" << c.position;
  // The set of BetweenOutside protects ASCII brackets.
  EXPECT_TRUE(IsInsideBrackets(u"(a)", 2, BetweenOpeners, BetweenClosers));
  EXPECT_FALSE(IsInsideBrackets(u"［a］", 2, BetweenOpeners, BetweenClosers));
}

TEST(TextKit, OddQuoteParity) {
  // A position is quoted when an odd number of quotes lies in the part before and including it.
  // The first 4 characters of x"a,b"c hold one quote, the first 6 hold two. A missing closing
  // quote is not noticed, unlike a missing bracket.
  const PosCase cases[] = {
      {u"x\"a,b\"c", 2, true}, {u"x\"a,b\"c", 4, true}, {u"x\"a,b\"c", 6, false},
      {u"x\"a,b\"c", 1, false}, {u"\"a", 0, false},      {u"\"\"\"", 3, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HasOddQuote(QStringView(c.text), c.position), c.inside)
        << QString::fromUtf16(c.text).toStdString() << " @" << c.position;
  // The set of quote characters can be given, here to let the apostrophe count too.
  EXPECT_TRUE(HasOddQuote(u"'a", 2, u"\"'"));
}

TEST(TextKit, ForwardSearchesSkipProtectedHits) {
  // The comma at 4 lies within the brackets and is passed over; the one at 7 is the first free
  // one. The last argument is the position after which the search starts, so giving 7 finds
  // nothing more.
  EXPECT_EQ(InStrOutside(u"f（a,b）,c", u",", 0), 7);
  EXPECT_EQ(InStrOutside(u"f（a,b）,c", u",", 7), 0);
  EXPECT_EQ(InStrOutside(u",a", u",", 0), 1);
  EXPECT_EQ(InStrOutside(u",a", u",", 1), 0);  // after 1 never finds position 1
  EXPECT_EQ(InStrOutside(u"「xのy」のB", u"の", 0), 6);
  EXPECT_EQ(InStrOutside(u"（a）から（b）から", u"から", 0), 4);
  EXPECT_EQ(InStrOutside(u"「a,b", u",", 0), 3);  // unbalanced: nothing protected
  EXPECT_EQ(InStrOutside(u"abc", u"", 0), 0);
  EXPECT_EQ(InStrUnquoted(u"\"a,b\",c", u",", DoubleQuote, 0), 6);
  EXPECT_EQ(InStrUnquoted(u"\"a,b\",c,d", u",", DoubleQuote, 6), 8);
  // This search knows the quotes it is given and no brackets, so the comma within 「」 is a hit.
  EXPECT_EQ(InStrUnquoted(u"「a,b」", u",", DoubleQuote, 0), 3);
}

TEST(TextKit, BackwardSearch) {
  // A limit of -1 searches from the end of the text; a limit of 0 leaves nothing to search.
  EXPECT_EQ(InStrRevOutside(u"（の）", u"の", -1), 0);
  EXPECT_EQ(InStrRevOutside(u"aのbのc", u"の", -1), 4);
  EXPECT_EQ(InStrRevOutside(u"aのbのc", u"の", 3), 2);
  EXPECT_EQ(InStrRevOutside(u"aの（の）", u"の", -1), 2);
  EXPECT_EQ(InStrRevOutside(u"aのb", u"の", 0), 0);
  EXPECT_EQ(InStrRevOutside(u"abcab", u"ab", 4), 1);  // the hit must lie wholly within
  EXPECT_EQ(InStrRevOutside(u"abcab", u"ab", 5), 4);
}

TEST(TextKit, NextSeparatorPrecedence) {
  // The separators have a rank, not just a place: a plain comma comes before 、, and 、 before ，. So
  // "a、b,c" gives 4 although 、 stands at 2, and 、 is taken once no plain comma follows.
  EXPECT_EQ(NextSeparator(u"f（a,b）,c", 0, true), 7);
  EXPECT_EQ(NextSeparator(u"a、b,c", 0, true), 4);
  EXPECT_EQ(NextSeparator(u"a,b、c", 0, true), 2);
  EXPECT_EQ(NextSeparator(u"a,b、c", 2, true), 4);
  // With false the 、 at position 4 is not accepted in place of the missing comma.
  EXPECT_EQ(NextSeparator(u"a,b、c", 2, false), 0);
  EXPECT_EQ(NextSeparator(u"a，b、c", 0, true), 4);
  EXPECT_EQ(NextSeparator(u"a，b", 0, true), 2);
  EXPECT_EQ(NextSeparator(u"「a,b」,c", 0, true), 6);
  EXPECT_EQ(NextSeparator(u"\"a,b\"", 0, true), 3);  // double quotes protect nothing
}

TEST(TextKit, OccurrenceCounting) {
  // Hits may overlap, because the search goes on one character after the start of the last hit. In
  // "aaa" the text "aa" is found at 1 and at 2.
  EXPECT_EQ(CountOf(u"aaa", u"aa"), 2);
  EXPECT_EQ(CountOf(u"abcabc", u"x"), 0);
  EXPECT_EQ(NthInStr(u"abcabc", u"bc", 2), 5);
  EXPECT_EQ(NthInStr(u"abcabc", u"bc", 0), 0);
  EXPECT_EQ(NthInStr(u"abcabc", u"bc", 3), 0);
  EXPECT_EQ(NthInStr(u"aaa", u"aa", 2), 2);
  // The last argument is the way of comparing: 0 keeps upper and lower case apart, 1 treats them
  // as equal and so finds the small b first.
  EXPECT_EQ(NthInStr(u"abcABC", u"B", 1, 0), 5);
  EXPECT_EQ(NthInStr(u"abcABC", u"B", 1, 1), 2);
}

TEST(TextKit, TextBetweenMarks) {
  const QString q = QStringLiteral("「」x」");
  // The nearest closing mark ends the text, so 「」 gives empty text and the later 」 is not reached.
  EXPECT_EQ(TextBetween(q, 1, u"「", u"」"), QString());
  EXPECT_EQ(TextBetween("abc", 1, u"「", u"」"), QString());
  EXPECT_EQ(TextBetween(u"x「ab」y"_qs, 0, u"「", u"」"), u"ab"_qs);
  EXPECT_EQ(TextBetween(u"「a」「b」"_qs, 4, u"「", u"」"), u"b"_qs);
  // A start of -1 gives the whole text back, or empty text when the fifth argument is true.
  EXPECT_EQ(TextBetween(u"「a」"_qs, -1, u"「", u"」"), u"「a」"_qs);
  EXPECT_EQ(TextBetween(u"「a」"_qs, -1, u"「", u"」", true), QString());
  EXPECT_EQ(TextBetween("xAby", 1, u"a", u"y", false, 1), u"b"_qs);
  EXPECT_EQ(TextBetween("xAby", 1, u"a", u"y", false, 0), QString());
  EXPECT_EQ(TextBetween("[[x]]", 1, u"[[", u"]]"), u"x"_qs);
}

TEST(TextKit, BetweenOutsideSkipsProtectedMarks) {
  EXPECT_EQ(BetweenOutside(u"［a「］」b］"_qs, u"［", u"］"), u"a「］」b"_qs);
  // ASCII brackets protect here as well, so the marks around y are passed over and z is the
  // answer.
  EXPECT_EQ(BetweenOutside(u"(x［y］)［z］"_qs, u"［", u"］"), u"z"_qs);
  // Where a mark is missing the text comes back unchanged, while TextBetween gives empty text. A
  // caller cannot tell from the result alone that nothing was found.
  EXPECT_EQ(BetweenOutside(u"abc"_qs, u"［", u"］"), u"abc"_qs);
  EXPECT_EQ(BetweenOutside(u"［abc"_qs, u"［", u"］"), u"［abc"_qs);
  EXPECT_EQ(BetweenOutside(u"charset=utf-8\""_qs, u"charset=", u"\"", 0), u"utf-8"_qs);
}

TEST(TextKit, SplitArgPiecesCutsAtTopLevelSeparators) {
  struct Case {
    const char16_t* text;
    const char16_t* pieces;
  } cases[] = {
      {u"（1,2）", u"1|2"},          {u",5", u"|5"},
      {u"a,,b", u"a||b"},           {u"「a,b」,c", u"「a,b」|c"},
      {u"(a,b),c", u"(a|b)|c"},     {u"「a,b", u"「a|b"},
      {u"a、b,c", u"a、b|c"},        {u"a,b、c", u"a|b|c"},
      {u"a、b", u"a|b"},             {u"x，y、z", u"x，y|z"},
      {u"a，b，c", u"a|b|c"},         {u"（a）,（b）", u"a）,（b"},
      {u" a , b ", u" a | b "},     {u"", u""},
      {u"f（a,b）,g［1,2］", u"f（a,b）|g［1,2］"},
      {u"（1,2）,3", u"（1,2）|3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(SplitArgPieces(QString::fromUtf16(c.text))), QString::fromUtf16(c.pieces))
        << QString::fromUtf16(c.text).toStdString();
}

TEST(TextKit, SplitArgsFillsTypedTargets) {
  // The word keep marks a target that was not written to: surplus pieces are dropped, and targets
  // without a piece hold their old value.
  QString a = "keep", b = "keep", c = "keep";
  SplitArgs(u"x,y,z"_qs, false, {a, b});
  EXPECT_EQ(a, u"x"_qs);
  EXPECT_EQ(b, u"y"_qs);

  a = b = c = "keep";
  SplitArgs(u"only"_qs, false, {a, b, c});
  EXPECT_EQ(a, u"only"_qs);
  EXPECT_EQ(b, u"keep"_qs);
  EXPECT_EQ(c, u"keep"_qs);

  struct Case {
    const char* text;
    bool stored;
    // Read only when stored is true; otherwise the number in the target must still be the -99 set
    // before the call.
    int value;
  } ints[] = {{"2.5", true, 2},  {"3.5", true, 4},     {"-2.5", true, -2}, {" 7 ", true, 7},
              {"１２", true, 12}, {"abc", false, 0},    {"", false, 0},     {"12abc", false, 0},
              {"1E3", true, 1000}, {"2147483648", false, 0}};
  for (const auto& t : ints) {
    qint32 v = -99;
    SplitArgs(QString::fromUtf8(t.text), false, {v});
    EXPECT_EQ(v, t.stored ? t.value : -99) << t.text;
  }
  qint16 s = 1;
  // 40000 does not fit 16 bits, so the target is left alone, neither cut off nor clamped. The
  // second piece has no target.
  SplitArgs(u"40000,32767.5"_qs, false, {s});
  EXPECT_EQ(s, 1);
  SplitArgs(u"32766.5"_qs, false, {s});
  EXPECT_EQ(s, 32766);
  float f = 0;
  double d = 0;
  // 1E39 is beyond the range of a float but not of a double, so the same text fills one target and
  // leaves the other.
  SplitArgs(u"1E39,1E39"_qs, false, {f, d});
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(d, 1e39);
  SplitArgs(u"0.5,－1.25"_qs, false, {f, d});
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(d, -1.25);
}

TEST(TextKit, SplitArgsEvaluatesEveryPiece) {
  QString a, b;
  // With evaluation the quotes protect the comma first and vanish afterwards, along with the
  // blanks around a piece.
  SplitArgs(u"「a,b」, 「c」 "_qs, true, {a, b});
  EXPECT_EQ(a, u"a,b"_qs);
  EXPECT_EQ(b, u"c"_qs);

  // A piece beyond the last target is still evaluated: its error is raised.
  KIVEngine& e = KIV();
  const int mode = e.ErrorMode;
  // In this mode an error is recorded and the call returns, so the number can be looked at.
  e.ErrorMode = 2;
  // Cleared first, so that the 6 below can only come from this call.
  e.LastErrorNumber = 0;
  SplitArgs(u"1,2,未定義の関数（1）"_qs, true, {a, b});
  EXPECT_EQ(e.LastErrorNumber, 6);
  EXPECT_EQ(a, u"1"_qs);
  EXPECT_EQ(b, u"2"_qs);
  e.ErrorMode = mode;
}

TEST(TextKit, SplitArgsOfChoosesRawOrValue) {
  // The first text is the argument as written, the second its value. When the written text has
  // several pieces, these are evaluated one by one; when it is a single piece, the value is cut
  // instead.
  qint32 x = -1, y = -1;
  SplitArgsOf(u"100,20"_qs, u"100,20"_qs, {x, y});
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 20);

  QString a = "keep", b = "keep";
  SplitArgsOf(u"「p」,「q」"_qs, u"「p」,「q」"_qs, {a, b});  // raw pieces are evaluated
  EXPECT_EQ(a, u"p"_qs);
  EXPECT_EQ(b, u"q"_qs);

  a = b = "keep";
  SplitArgsOf(u"変数"_qs, u"「p」,q"_qs, {a, b});  // value pieces are used as they are
  EXPECT_EQ(a, u"「p」"_qs);
  EXPECT_EQ(b, u"q"_qs);

  a = b = "keep";
  SplitArgsOf(u"100"_qs, u"100"_qs, {a, b});
  EXPECT_EQ(a, u"100"_qs);
  EXPECT_EQ(b, u"keep"_qs);

  a = "keep";
  SplitArgsOf(u"（1,2）"_qs, u"（1,2）"_qs, {a, b});  // no brackets removed
  EXPECT_EQ(a, u"（1,2）"_qs);
}

TEST(TextKit, SplitQuotedStripsQuotes) {
  QString a = "k", b = "k", c = "k";
  SplitQuoted(u"\"a,b\",c"_qs, u",", {a, b, c});
  EXPECT_EQ(a, u"a,b"_qs);
  EXPECT_EQ(b, u"c"_qs);
  EXPECT_EQ(c, u"k"_qs);
  // Blanks within the quotes are kept. The last piece is a lone quote, which is no pair and so
  // stays.
  SplitQuoted(u",\" x \",\""_qs, u",", {a, b, c});
  EXPECT_EQ(a, QString());
  EXPECT_EQ(b, u" x "_qs);
  EXPECT_EQ(c, u"\""_qs);
  SplitQuoted(u"p::q::r"_qs, u"::", {a, b});
  EXPECT_EQ(a, u"p"_qs);
  EXPECT_EQ(b, u"q"_qs);
}

TEST(TextKit, SplitTopLevelGoesThroughTabs) {
  EXPECT_EQ(Joined(SplitTopLevel(u"レジストリのA「xのy」のB"_qs, u"の", false)), u"レジストリ|A「xのy」|B"_qs);
  EXPECT_TRUE(SplitTopLevel(QString(), u"の", false).isEmpty());
  EXPECT_EQ(SplitTopLevel(u"aの"_qs, u"の", false), QStringList({"a", ""}));
  // A tab already in the text cuts like the separator does, and in the next case even one within
  // quotes cuts.
  EXPECT_EQ(SplitTopLevel(u"a\tbのc"_qs, u"の", false), QStringList({"a", "b", "c"}));
  EXPECT_EQ(SplitTopLevel(u"「x\ty」の「z」"_qs, u"の", true), QStringList({"x", "y", "z"}));
  // A text that evaluates to nothing gives no items, whereas an empty piece beside a separator, as
  // in "aの", counts as an item.
  EXPECT_TRUE(SplitTopLevel(u"「」"_qs, u"の", true).isEmpty());
}

TEST(TextKit, SplitArgsToArrayEscapesItems) {
  EXPECT_EQ(SplitArgsToArray(u"x"_qs, false), QStringList({"x"}));
  // With several items the special characters in each are escaped, so that they can be joined by
  // commas and split again. A single item is returned without escaping, as "a,b" shows below.
  EXPECT_EQ(Joined(SplitArgsToArray(u"a、b,c"_qs, false)), u"a{//}b|c"_qs);
  EXPECT_EQ(SplitArgsToArray(u"「a,b」"_qs, true), QStringList({"a,b"}));
  EXPECT_EQ(Joined(SplitArgsToArray(u"「a,b」,「{c}」"_qs, true)), u"a{**}b|{[}c{]}"_qs);
  EXPECT_EQ(SplitArgsToArray(u"（1,2）"_qs, false), QStringList({"（1,2）"}));
}

TEST(TextKit, EnclosingPairs) {
  struct Case {
    const char16_t* text;
    const char16_t* stripped;
    bool enclosed;
  } cases[] = {{u"（a）", u"a", true}, {u"（）", u"", true},   {u"（", u"（", false},
               {u"a）", u"a）", false}, {u"（a", u"（a", false}, {u"", u"", false}};
  for (const auto& c : cases) {
    const QString original = QString::fromUtf16(c.text);
    QString t = original;
    StripPair(t, u'（', u'）');
    EXPECT_EQ(t, QString::fromUtf16(c.stripped));
    EXPECT_EQ(StripPairOf(original, u'（', u'）'), QString::fromUtf16(c.stripped));
    EXPECT_EQ(IsEnclosed(original, u'（', u'）'), c.enclosed) << original.toStdString();
  }
  // When both marks are the same, a single character is its own first and last and counts as
  // enclosed. Stripping needs two characters and leaves it alone.
  EXPECT_TRUE(IsEnclosed(u"「", u'「', u'「'));
  EXPECT_EQ(StripPairOf(u"「"_qs, u'「', u'「'), u"「"_qs);
}

TEST(TextKit, PathPieces) {
  // The separator added is "/", but an ending of either kind is accepted and nothing is doubled.
  EXPECT_EQ(AddBackslash(QString()), u"/"_qs);
  EXPECT_EQ(AddBackslash(u"C:\\a\\"_qs), u"C:\\a\\"_qs);
  EXPECT_EQ(AddBackslash(u"/a/"_qs), u"/a/"_qs);
  EXPECT_EQ(AddBackslash(u"/a"_qs), u"/a/"_qs);
  EXPECT_EQ(FolderOf(u"C:\\a\\b.txt"_qs), u"C:\\a\\"_qs);
  EXPECT_EQ(FolderOf(u"/x/y.txt"_qs), u"/x/"_qs);
  // The last separator of either kind ends the folder, and it stays part of the result.
  EXPECT_EQ(FolderOf(u"a/b\\c"_qs), u"a/b\\"_qs);
  EXPECT_EQ(FolderOf(u"b.txt"_qs), QString());
  EXPECT_EQ(ExtensionOf(u"Photo.JPG"_qs), u"jpg"_qs);
  EXPECT_EQ(ExtensionOf(u"README"_qs), QString());
  EXPECT_EQ(ExtensionOf(u"a.b\\c"_qs), u"b\\c"_qs);
  EXPECT_EQ(ExtensionOf(u"x."_qs), QString());
  EXPECT_EQ(DropRight(u"abc"_qs, 1), u"ab"_qs);
  EXPECT_EQ(DropRight(u"abc"_qs, 0), u"abc"_qs);
  EXPECT_EQ(DropRight(u"abc"_qs, 3), QString());
  EXPECT_EQ(DropRight(u"abc"_qs, 7), QString());
}

TEST(TextKit, WordLists) {
  const QStringList words = {u"左"_qs, u"中央"_qs, u"右"_qs};
  EXPECT_EQ(IndexInList(u"中央"_qs, words), 1);
  EXPECT_EQ(IndexInList(u"右"_qs, words), 2);
  // A number is taken as the index itself, even beyond the list, and halves go to the even side.
  // An unknown word gives 0, the same as the first word. A number too large for the index throws.
  EXPECT_EQ(IndexInList(u"5"_qs, words), 5);
  EXPECT_EQ(IndexInList(u"2.5"_qs, words), 2);
  EXPECT_EQ(IndexInList(u"３"_qs, words), 3);
  EXPECT_EQ(IndexInList(u"上"_qs, words), 0);
  EXPECT_THROW(IndexInList(u"1E12"_qs, words), EngineFailure);
  EXPECT_EQ(ItemOfList(7, words), u"7"_qs);
  EXPECT_EQ(ItemOfList(0, words), u"左"_qs);
  // Indexes start at 0, so 3 is already beyond three words and is returned as text.
  EXPECT_EQ(ItemOfList(3, words), u"3"_qs);
}

TEST(TextKit, NumericTest) {
  struct Case {
    const char16_t* text;
    bool plain;
    bool bracketed;
  } cases[] = {
      {u"", false, false},        {u" ", false, false},       {u"12", true, true},
      {u" 12 ", true, true},      {u"　１２　", true, true},    {u"１２", true, true},
      {u"－５", true, true},       {u"+5", true, true},        {u"1.5", true, true},
      {u".5", true, true},        {u"5.", true, true},        {u".", false, false},
      {u"５．５", true, true},      {u"1E5", true, true},       {u"1e-5", true, true},
      {u"１Ｅ＋２", true, true},     {u"1E", false, false},      {u"1.2.3", false, false},
      {u"12abc", false, false},   {u"(5)", false, true},      {u"（5）", false, true},
      {u"( -5 )", false, true},   {u"(5）", false, true},     {u"((5))", false, false},
      {u"&H10", false, false},    {u"1,000", false, false},   {u"- 5", false, false},
      {u"1E400", false, false},   {u"\t3", true, true},       {u"()", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumeric(QStringView(c.text)), c.plain) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(IsNumeric(QStringView(c.text), true), c.bracketed) << QString::fromUtf16(c.text).toStdString();
  }
  double v = 0;
  ASSERT_TRUE(ParseNumeric(u"（ －１．５ ）", v, true));
  EXPECT_EQ(v, -1.5);
  // Too small a number becomes 0 and is accepted, while 1E400 in the table above is refused.
  ASSERT_TRUE(ParseNumeric(u"1E-400", v));
  EXPECT_EQ(v, 0.0);
}

TEST(TextKit, ToNumberReadsLeadingNumber) {
  struct Case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"１２３", 123},   {u"12abc", 12},     {u"abc", 0},       {u"－５", -5},
      {u"12円", 12},     {u"1 2 3", 123},    {u"&H1F", 31},     {u"&hff", 255},
      {u"＆Ｈ１０", 16},   {u"&O17", 15},      {u"&O8", 0},       {u"&H", 0},
      {u"1.5E3", 1500},  {u"1D3", 1000},     {u"2E", 2},        {u"2E+x", 2},
      {u"1.2.3", 1.2},   {u" -  4x", -4},    {u"", 0},          {u"\n5", 5},
      {u"１２３ａ", 123},  {u"(5)", 0},        {u"+.5x", 0.5},    {u"-", 0},
      {u"1\r2", 1},      {u"１，０００", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToNumber(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
  try {
    ToNumber(u"9E999円");
    // Reached only if the call returned, since the expected way out is the exception.
    ADD_FAILURE() << "no overflow";
  } catch (const EngineFailure& f) {
    EXPECT_EQ(f.kind, EngineFailure::Overflow);
  }
}

TEST(TextKit, EvalNumberAndFlags) {
  EXPECT_EQ(EvalNumber(u"「１２」"_qs), 12);
  // The text is evaluated first and then read by its leading number, so a unit behind it does no
  // harm.
  EXPECT_EQ(EvalNumber(u"「3個」"_qs), 3);
  EXPECT_EQ(BoolText(true), u"1"_qs);
  EXPECT_EQ(BoolText(false), u"0"_qs);
  EXPECT_EQ(BoolText(-1), u"1"_qs);
}

TEST(TextKit, WholeNumberConversionRoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  qint16 s = 0;
  // The range is checked after rounding: 32767.5 becomes 32768 and is refused, while -32768.4
  // becomes -32768 and just fits.
  EXPECT_FALSE(ToInt16(32767.5, s));
  EXPECT_TRUE(ToInt16(-32768.4, s));
  EXPECT_EQ(s, -32768);
  qint32 i = 0;
  EXPECT_FALSE(ToInt32(std::nan(""), i));
  EXPECT_TRUE(ToInt32(2147483646.5, i));
  EXPECT_EQ(i, 2147483646);
}

// The number kept beside a fraction's text is the number that text reads as.
TEST(TextKit, NumberTextReadGivesWhatTheTextReadsAs) {
  std::vector<double> values = {0.1, -0.25, 1.0 / 3, 100.0 / 3, 2.0 / 3 * 1e-5, 1e15, -1e15 - 2, 12345678901234567.0,
                                1e-4, 9.99999999999999e-5, 999999999999999.9, 1e300, 1e-300, 5e-324, 123456789012345.6};
  for (int k = 1; k < 3000; ++k) {
    values.push_back(k / 7.0);
    values.push_back(-k * 0.1);
    values.push_back(1e14 + k * 0.5);
    values.push_back(k * 1.2345e-7);
    values.push_back(k * 3.3e17);
  }
  for (double v : values) {
    double back = 0, parsed = 0;
    const QString text = NumberTextRead(v, back);
    EXPECT_EQ(text, NumberText(v)) << v;
    ASSERT_TRUE(ParseNumeric(text, parsed)) << text.toStdString();
    // NaN says that no number is given beside the text; then the text alone is checked.
    if (!std::isnan(back)) {
      EXPECT_EQ(back, parsed) << text.toStdString();
    }
  }
}

// Whole numbers are written digit by digit without the library: both widths
// must give what the library gives, at every length and sign.
TEST(TextKit, WholeNumberTextAtEveryLength) {
  std::vector<long long> values = {0, 1, -1, 9, 10, -10, 99, 100, 999999999999999, -999999999999999};
  // The length of a number changes between p - 1 and p, so both sides of each power of ten are
  // tried, with both signs. The values stay below 2^53 and are exact as doubles.
  for (long long p = 1; p < 1000000000000000; p *= 10)
    for (long long v : {p - 1, p, p + 1, 7 * p + 3}) values.insert(values.end(), {v, -v});
  for (long long v : values) {
    const std::string expected = std::to_string(v);
    EXPECT_EQ(NumberText(double(v)).toStdString(), expected);
    char16_t wide[kNumberChars];
    const qsizetype n = NumberChars(double(v), wide);
    EXPECT_EQ(QString::fromUtf16(wide, n).toStdString(), expected);
  }
  char16_t wide[kNumberChars];
  // Negative zero is written without its sign.
  EXPECT_EQ(QString::fromUtf16(wide, NumberChars(-0.0, wide)), u"0");
  EXPECT_EQ(QString::fromUtf16(wide, NumberChars(0.5, wide)), NumberText(0.5));
  EXPECT_EQ(QString::fromUtf16(wide, NumberChars(1e15, wide)), NumberText(1e15));
}
