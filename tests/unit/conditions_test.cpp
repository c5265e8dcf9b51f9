/*
 * Checks how condition texts are split, evaluated and compared, from bracketed groups down to
 * single values, together with the kana, folding and width helpers. Most tests store a value in
 * the variable A, pass a text such as 「Aが 5」 to EvalConditionGroups and look at the answer and at
 * the engine's LastErrorNumber. That number is shared engine state, so it is cleared before a call
 * whose error matters. The fixture sets A and B afresh for each test, but not other variables such
 * as P.
 */
#include "engine/conditions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "engine/variables.h"

using namespace kiv;

namespace {

class Conditions : public ::testing::Test {
 protected:
  void SetUp() override {
    KIV().ErrorMode = 2;  // 無視: the number is recorded, nothing is shown
    KIV().EngineState = 1;
    KIV().StopFlag = false;
    KIV().LastErrorNumber = 0;
    // The values the tables count on, stored as text; a test that needs another value overwrites
    // it.
    SetVariable(QStringLiteral("A"), QStringLiteral("5"));
    SetVariable(QStringLiteral("B"), QStringLiteral("1"));
  }
  static void Set(const char* name, const QString& value) { SetVariable(QString::fromUtf8(name), value); }
  // With any at 0 every group must hold, with 1 a single true group is enough.
  static bool Cond(const QString& text, int any = 0) {
    // Works on a copy, because evaluation may shorten the text it is given, as EvalSimpleCondition
    // does with a suffix.
    QString c = text;
    return EvalConditionGroups(c, CmpEqual, any);
  }
  static int LastError() { return KIV().LastErrorNumber; }
  static void ClearError() { KIV().LastErrorNumber = 0; }
};

struct Case {
  const char* condition;
  bool want;
};

// Each row must also be decided without a message: the number is cleared first and must still be 0
// afterwards, so a false that comes from an undecidable text fails the row too.
void ExpectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    KIV().LastErrorNumber = 0;
    QString text = QString::fromUtf8(c.condition);
    EXPECT_EQ(EvalConditionGroups(text, CmpEqual, 0), c.want) << c.condition;
    EXPECT_EQ(KIV().LastErrorNumber, 0) << c.condition;
  }
}

}  // namespace

// Numbers match by value, so full-width ５ and 5.0 both equal 5. Two rows look alike but differ:
// after が the suffix でない negates, so 「Aが 5でない」 is false, while 「A＝5でない」 is expected to be true.
TEST_F(Conditions, EqualityFormsWithAHoldingFive) {
  ExpectTable({
      {"Aが 5", true},   {"Aが、5", true},  {"Aは 5", true},   {"Aは、5", true},
      {"Aが　5", true},  {"Aが ５", true},  {"Aが 5.0", true}, {"A＝5", true},
      {"A=5", true},     {"Aが 6", false},  {"Aが 5でない", false}, {"Aが 6でない", true},
      {"A＜＞5", false}, {"A!=6", true},    {"A<>5", false},   {"A＝5でない", true},
  });
}

// The rows at the bound itself separate the forms: with A at 5, 「Aが 5以下」 holds and 「A<5」 does not.
TEST_F(Conditions, OrderWordsAndOperators) {
  ExpectTable({
      {"Aが 3以上", true},   {"A＞＝3", true},   {"Aが 3より下", false}, {"Aが 3より上", true},
      {"Aが 5以下", true},   {"A<=4", false},    {"A>4", true},          {"A<5", false},
      {"A＞3＝4", true},  // ＞ splits: the right side is the text 3＝4, no number
  });
}

// A が without a following space, a lone operand, an empty text and a suffix without a は/が form all
// give false; message 3 is what tells this from an ordinary false.
TEST_F(Conditions, UndecidableConditionsRaiseMessage3) {
  for (const char* c : {"Aが5", "5以上", "", "Aより上"}) {
    ClearError();
    EXPECT_FALSE(Cond(QString::fromUtf8(c))) << c;
    EXPECT_EQ(LastError(), 3) << c;
  }
  // a caller's code above 1 needs a は/が form as well
  ClearError();
  QString c = QStringLiteral("A＝5");
  EXPECT_FALSE(EvalSimpleCondition(c, CmpGreater));
  EXPECT_EQ(LastError(), 3);
}

// The text is changed in place: the trailing space and 以上 are both gone afterwards. A caller that
// still needs the full text has to pass a copy.
TEST_F(Conditions, SuffixIsCutFromTheCallersText) {
  QString c = QStringLiteral("Aが 3以上 ");
  EXPECT_TRUE(EvalSimpleCondition(c, CmpEqual));
  EXPECT_EQ(c, QStringLiteral("Aが 3"));
}

TEST_F(Conditions, RangesAndAlternatives) {
  ExpectTable({
      {"Aが 1 から 10", true}, {"Aが 1　から　10", true}, {"Aが 6 から 10", false},
      {"Aが 1から10", false},  // no spaces: compared with the text 1から10
      {"Aが 3 または 5", true}, {"Aが 3 または 4", false}, {"Aが 「x」 または 5", true},
      {"Aは 3 または 5", true},  // the は of または does not split
  });
  // As text, 5.0 equals neither 3 nor 5, so the first row holds only if alternatives compare as
  // numbers. The range from 5 to 5 shows that both bounds are inclusive.
  Set("A", QStringLiteral("5.0"));
  ExpectTable({{"Aが 3 または 5", true}, {"Aが 5 から 5", true}});
  // a bound that is no number does not constrain
  Set("A", QStringLiteral("500"));
  // 500 passes the lower bound 1 while the upper one is ignored; in the second row the upper bound
  // 10 still applies and excludes it.
  ExpectTable({{"Aが 1 から 「x」", true}, {"Aが 「x」 から 10", false}});
}

// If abc fell back to 0, 「Aが 3より上」 would be false and 「Aが 0」 true; the rows expect the reverse of
// both.
TEST_F(Conditions, TextThatIsNoNumberIsNotTurnedIntoZero) {
  Set("A", QStringLiteral("abc"));
  ExpectTable({
      {"Aが 3より上", true},  // abc cannot be converted
      {"Aが \"文字\"", true}, {"Aが \"数字\"", false},
      {"Aが 0", false},       {"Aが 0 または 5", false},
      {"Aが 「abc」 または 5", true},
  });
}

TEST_F(Conditions, EmptyEqualsZeroAndTheEmptyText) {
  Set("A", QString());
  ExpectTable({{"Aが 0", true}, {"Aが 「」", true}, {"Aが \"空\"", true}, {"Aが \"数字\"", false},
               {"Aが \"文字\"", true}, {"Aが \"ひらがな\"", true}, {"Aが \"カタカナ\"", true},
               {"Aが \"半角\"", false}, {"Aが \"全角\"", false}, {"Aが 0 または 1", true}});
}

TEST_F(Conditions, CaseAndWidthPredicates) {
  struct P { const char* value; const char* word; bool want; };
  // The letter-case words want half-width letters: ABC is 大文字, but ＡＢＣ and 123 are not. 1e3 counts
  // as 数字 because exponent notation reads as a number.
  const P cases[] = {
      {"ABC", "大文字", true},  {"ＡＢＣ", "大文字", false}, {"AbC", "大文字", false},
      {"123", "大文字", false}, {"abc", "小文字", true},     {"ａｂｃ", "小文字", false},
      {"abc", "半角", true},    {"ｱｲｳ", "半角", true},      {"漢字", "半角", false},
      {"あ", "半角", false},    {"漢字", "全角", true},     {"ｱ", "全角", false},
      {"ＡＢ", "全角", true},   {"AB", "全角", false},      {"ひらがな", "ひらがな", true},
      {"ひらカナ", "ひらがな", false}, {"カタカナ", "カタカナ", true}, {"コーヒー", "カタカナ", false},
      {"１２", "数字", true},   {"1e3", "数字", true},      {"x", "空", false},
      {"ボタン１", "オブジェクト", false},
  };
  for (const P& p : cases) {
    Set("A", QString::fromUtf8(p.value));
    // The quotes belong to the condition: they mark the right side as a predicate word or a
    // pattern, not as a value to compare with.
    QString c = QStringLiteral("Aが \"%1\"").arg(QString::fromUtf8(p.word));
    EXPECT_EQ(Cond(c), p.want) << p.value << " " << p.word;
  }
}

TEST_F(Conditions, PatternsIgnoreCaseAndReadAVariableOfThatName) {
  Set("A", QStringLiteral("ABC"));
  ExpectTable({{"Aが \"^a.c$\"", true}, {"Aが \"^b\"", false}, {"Aが \"\"", true}});
  // The quoted P is taken as a variable name first, and its value ^ab becomes the pattern. Used
  // literally, P would not be found in ABC and the row would be false.
  Set("P", QStringLiteral("^ab"));
  ExpectTable({{"Aが \"P\"", true}});
}

TEST_F(Conditions, MalformedOrRunawayPatternIsMessage38AndFalse) {
  Set("A", QStringLiteral("ABC"));
  ClearError();
  EXPECT_FALSE(Cond(QStringLiteral("Aが \"[\"")));
  EXPECT_EQ(LastError(), 38);

  // Forty a's and a final ! cannot match, and the nested choice gives a backtracking matcher a
  // vast number of ways to try. The evaluation has to give up with message 38, just as for the
  // malformed pattern above.
  Set("A", QString(40, u'a') + u'!');
  Set("P", QStringLiteral("^(a|a?)+$"));
  ClearError();
  EXPECT_FALSE(Cond(QStringLiteral("Aが \"P\"")));
  EXPECT_EQ(LastError(), 38);
}

TEST_F(Conditions, GroupsCombineAllOrAny) {
  // Text outside the ［］ pairs plays no part: 前, 間 and 後 in the last row leave the result alone.
  ExpectTable({{"［Aが 5］［Bが 1］", true}, {"［Aが 5］［Bが 2］", false}, {"［Aが 6］［Bが 1］", false},
               {"前［A＝5］間［B＝1］後", true}});
  EXPECT_TRUE(Cond(QStringLiteral("［Aが 6］［Bが 1］"), 1));
  EXPECT_TRUE(Cond(QStringLiteral("［Aが 5］［Bが 2］"), 1));
  EXPECT_FALSE(Cond(QStringLiteral("［Aが 6］［Bが 2］"), 1));
  // "all" stops at the first false group; "any" evaluates every group.
  ClearError();
  // The second group lacks the space after が and raises message 3 when evaluated, so the error
  // number shows whether it was reached.
  EXPECT_FALSE(Cond(QStringLiteral("［Aが 6］［Aが5］")));
  EXPECT_EQ(LastError(), 0);
  EXPECT_FALSE(Cond(QStringLiteral("［Aが 6］［Aが5］"), 1));
  EXPECT_EQ(LastError(), 3);
}

// Separators inside 「」 are plain text. In the first row the split falls on the が between the two
// quoted texts, not on the は within them; in the second the quoted ］ must not close the group.
TEST_F(Conditions, MarksInsideBracketsDoNotSplit) {
  Set("A", QStringLiteral("］"));
  ExpectTable({
      {"「xは y」が 「xは y」", true},
      {"［Aが 「］」］", true},
      {"「a＝b」＝「a＝b」", true},
  });
}

// The operands arrive already separated, and the comparison is read from the end of the right one:
// 5 with 3以上 asks whether 5 is at least 3. Without such a word the test is equality, by value for
// numbers, so 05 equals 5.
TEST_F(Conditions, CompareWithSuffixReadsTheWordOfTheRightSide) {
  struct S { const char* left; const char* right; bool want; };
  const S cases[] = {
      {"5", "3以上", true},   {"5", "5でない", false}, {"5", "6より下", true}, {"5", "5より上", false},
      {"赤", "「赤」", true}, {"5", "1 から 9", true}, {"05", "5", true},       {"x", "\"文字\"", true},
  };
  for (const S& s : cases) {
    QString l = QString::fromUtf8(s.left), r = QString::fromUtf8(s.right);
    EXPECT_EQ(CompareWithSuffix(l, r), s.want) << s.left << " / " << s.right;
  }
}

TEST_F(Conditions, CompareValuesLeavesNumbersInCanonicalForm) {
  // Both strings are rewritten for the caller: full-width ０１ and 1.0 each come back as 1.
  QString l = QStringLiteral("０１"), r = QStringLiteral("1.0");
  EXPECT_TRUE(CompareValues(l, r, CmpEqual));
  EXPECT_EQ(l, QStringLiteral("1"));
  EXPECT_EQ(r, QStringLiteral("1"));
  QString l2 = QStringLiteral("x"), r2 = QStringLiteral("1");
  EXPECT_FALSE(CompareValues(l2, r2, 99));  // an unknown code is false
}

// Adds a temporary folder with the files a.txt and .h and the folders sub and .hiddendir, so the
// file predicates meet known names, dotted ones included. QTemporaryDir deletes it all when the
// fixture is destroyed.
class FileConditions : public Conditions {
 protected:
  void SetUp() override {
    Conditions::SetUp();
    ASSERT_TRUE(dir.isValid());
    // The trailing slash lets the cases append a name or pattern directly.
    root = dir.path() + u'/';
    QDir(root).mkdir(QStringLiteral("sub"));
    QDir(root).mkdir(QStringLiteral(".hiddendir"));
    for (const char* f : {"a.txt", ".h"}) {
      QFile file(root + QString::fromUtf8(f));
      // Opening for writing is enough to create an empty file; the QFile destructor closes it.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  bool Test(const QString& path, const char* word) {
    Set("A", path);
    return Cond(QStringLiteral("Aが \"%1\"").arg(QString::fromUtf8(word)));
  }
  QTemporaryDir dir;
  QString root;
};

TEST_F(FileConditions, ExistsFileAndFolder) {
  QString win = root;
  // The same folder spelled with backslashes, which the predicates must accept as well.
  win.replace(u'/', u'\\');
  struct F { QString path; const char* word; bool want; };
  // Length matters for a ファイル pattern: a.txt has 5 characters, so ?.txt with 5 holds, while a*.txt
  // with 6 fails although it matches the name.
  const F cases[] = {
      {root + "a.txt", "存在する", true},   {root + "sub", "存在する", true},
      {root + ".h", "存在する", true},      {root + "*.txt", "存在する", true},
      {root + "*.doc", "存在する", false},  {root + "nothing", "存在する", false},
      {win + "a.txt", "存在する", true},    {root + "a.txt/x", "存在する", false},
      {QString(), "存在する", false},
      {root + "a.txt", "ファイル", true},   {root + ".h", "ファイル", true},
      {root + "sub", "ファイル", false},    {root + "?.txt", "ファイル", true},
      {root + "a*.txt", "ファイル", false},  // the name found is shorter than the pattern
      {root + "sub", "フォルダ", true},     {root + "sub/", "フォルダ", true},
      {win + "sub\\", "フォルダ", true},    {root + ".hiddendir", "フォルダ", true},
      {root + "s*", "フォルダ", true},      {root + "*", "フォルダ", false},  // a.txt matches too
      {root + "a.txt", "フォルダ", false},  {root + "none", "フォルダ", false},
  };
  for (const F& f : cases) EXPECT_EQ(Test(f.path, f.word), f.want) << qPrintable(f.path) << " " << f.word;
}

// A text passes when none of its characters leaves the chosen range, which is why the empty text
// passes for both kinds.
TEST(KanaOnly, ShiftJisRanges) {
  EXPECT_TRUE(IsKanaOnly(QStringLiteral("ぁあん"), KanaHiragana));
  EXPECT_TRUE(IsKanaOnly(QString(), KanaHiragana));
  EXPECT_TRUE(IsKanaOnly(QString(), KanaKatakana));
  EXPECT_TRUE(IsKanaOnly(QStringLiteral("ァヴヵヶ"), KanaKatakana));
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("コーヒー"), KanaKatakana));  // ー is outside
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("ｶﾅ"), KanaKatakana));       // half-width: one byte
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("あア"), KanaHiragana));
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("ア"), KanaHiragana));
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("a"), KanaHiragana));
  EXPECT_FALSE(IsKanaOnly(QStringLiteral("ゐ\u00e9"), KanaHiragana));  // é has no code: "?"
}

// The first text of each row is compared with the other three. ガ is one character and ｶﾞ two, so
// equal texts may differ in length; the voicing mark itself still counts, as the か and が check
// shows.
TEST(CompareFold, CaseWidthAndKanaCompareEqual) {
  const char* groups[][4] = {
      {"abc", "ABC", "ＡＢＣ", "ａｂｃ"},
      {"かな", "カナ", "ｶﾅ", "かナ"},
      {"ガパ", "ｶﾞﾊﾟ", "がぱ", "ガぱ"},
      {"a 1", "Ａ　１", "a １", "A 1"},
  };
  for (auto& g : groups)
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(EqualsFolded(QString::fromUtf8(g[0]), QString::fromUtf8(g[i]))) << g[i];
  EXPECT_FALSE(EqualsFolded(QStringLiteral("か"), QStringLiteral("が")));
  EXPECT_FALSE(EqualsFolded(QStringLiteral("ｶ"), QStringLiteral("ｶﾞ")));
  EXPECT_FALSE(EqualsFolded(QStringLiteral("abc"), QStringLiteral("abd")));
}

TEST(WidthForms, WideAndNarrow) {
  // A half-width kana and its mark merge into one character, ｶﾞ to ガ and ﾊﾟ to パ, and NarrowForm
  // splits them again.
  EXPECT_EQ(WideForm(QStringLiteral("ｶﾞｷﾞA 1ﾊﾟｳﾞｰ")), QStringLiteral("ガギＡ　１パヴー"));
  EXPECT_EQ(WideForm(QStringLiteral("ｱﾞ")), QStringLiteral("ア゛"));  // ア takes no mark
  EXPECT_EQ(NarrowForm(QStringLiteral("ガＡ　パー。ヴ")), QStringLiteral("ｶﾞA ﾊﾟｰ｡ｳﾞ"));
  // Hiragana, kanji and the small ヶ have no half-width form and come back unchanged.
  EXPECT_EQ(NarrowForm(QStringLiteral("ひらがな漢字ヶ")), QStringLiteral("ひらがな漢字ヶ"));
}
