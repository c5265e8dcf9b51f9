// Preparation of program text into records, and the classification of lines.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/statements.h"
#include "platform/textfile.h"

#include <QFileInfo>

using namespace kiv;

namespace {

QVector<StatementRecord> Prepare(const QString& text) {
  KIV();  // the tables exist before lines are classified
  return PrepareProgram(text);
}

}  // namespace

TEST(Prepare, CommentsAndContinuationsKeepLineNumbers) {
  auto r = Prepare(QStringLiteral("Ａを表示する　// メモ\r\n"
                                  "「//」を表示\r\n"
                                  "/* 一行目\r\n二行目\r\n三行目 */\r\n"
                                  "Ｂは、\r\n１、\r\n２\r\n"
                                  "Ｃは　「x_\r\ny」\r\n"
                                  "「\t」を表示"));
  ASSERT_EQ(r.size(), 11);
  EXPECT_EQ(r[0].LineText, QStringLiteral("Ａを表示する"));
  EXPECT_EQ(r[1].LineText, QStringLiteral("「//」を表示"));
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(r[i].LineText.isEmpty()) << i;
  EXPECT_EQ(r[5].LineText, QStringLiteral("Ｂは、１、２"));
  EXPECT_TRUE(r[6].LineText.isEmpty());
  EXPECT_TRUE(r[7].LineText.isEmpty());
  EXPECT_EQ(r[8].LineText, QStringLiteral("Ｃは　「x\r\ny」"));
  EXPECT_EQ(r[10].LineText, QStringLiteral("「」を表示"));  // tabs go even inside literals
}

TEST(Prepare, CommentMarksInsideBracketsAreText) {
  auto r = Prepare(QStringLiteral("「/* x */」を表示\r\n「ーー'’」を表示"));
  EXPECT_EQ(r[0].LineText, QStringLiteral("「/* x */」を表示"));
  EXPECT_EQ(r[1].LineText, QStringLiteral("「ーー'’」を表示"));
}

TEST(Prepare, UnclosedBlockCommentGivesNoProgram) {
  EXPECT_TRUE(Prepare(QStringLiteral("Ａを表示\r\n/* ずっと")).isEmpty());
}

TEST(Prepare, LinesAfterABracketMessageAreStillCleaned) {
  auto r = Prepare(QStringLiteral("Ａ（Ｂ\r\nＣを表示 // 消える"));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[1].LineText, QStringLiteral("Ｃを表示"));
}

TEST(Prepare, ContinuationAtTheEndIsKept) {
  auto r = Prepare(QStringLiteral("Ａは、\r\n１、"));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].LineText, QStringLiteral("Ａは、１、"));
}

TEST(Prepare, BlockDepths) {
  ModuleRecord m;
  m.Lines = Prepare(QStringLiteral("もし　Ａ＝１なら\r\nＢ\r\nもし　Ｃ＝１なら\r\nＤ\r\nもし終わり\r\nもし終わり\r\nＥ"));
  PrepareBlocks(m);
  QVector<short> want{0, 1, 1, 2, 2, 1, 0};
  EXPECT_EQ(m.BlockDepth, want);
}

TEST(Parse, Kinds) {
  KIV();
  struct Case { const char16_t* line; int kind; };
  const Case cases[] = {
      {u"手順は　計算", ProcedureHead},   {u"手順は計算", CommandStatement},
      {u"終わり", ProcedureEnd},          {u"終わり。", JoinedStatements},
      {u"ラベル１：", LabelLine},        {u"もし　Ａ＝１なら", IfStatement},
      {u"もしＡ＝１なら", VariableAssignment}, {u"「は、」を表示", CommandStatement},
      {u"Ａ＝１", VariableAssignment},    {u"Ａ=１", VariableAssignment},
      {u"ボタン１の幅は　100", MemberAssignment}, {u"エラーは　無視", SettingAssignment},
      {u"Ａは　Ｂを表示", CommandStatement},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseStatement(QString::fromUtf16(c.line)).Kind, c.kind) << QString::fromUtf16(c.line).toStdString();
}

TEST(Parse, ParticlesAndVerbs) {
  KIV();
  StatementRecord r = ParseStatement(QStringLiteral("Ａを、Ｂへ送る"));
  EXPECT_EQ(r.WoArg, QStringLiteral("Ａ"));
  EXPECT_EQ(r.HeArg, QStringLiteral("Ｂ"));
  EXPECT_EQ(r.Verb, QStringLiteral("送る"));
  r = ParseStatement(QStringLiteral("ＡをＢに送る"));
  EXPECT_EQ(r.HeArg, QStringLiteral("Ｂ"));
  r = ParseStatement(QStringLiteral("右へ　90"));
  EXPECT_EQ(r.Verb, QStringLiteral("右へ"));
  EXPECT_EQ(r.WoArg, QStringLiteral("90"));
  r = ParseStatement(QStringLiteral("「a b」と表示"));  // a blank inside 「…」 is no verb boundary
  EXPECT_EQ(r.Verb, QStringLiteral("「a b」と表示"));
  r = ParseStatement(QStringLiteral("表示　abc"));
  EXPECT_EQ(r.Verb, QStringLiteral("表示"));
  EXPECT_EQ(r.WoArg, QStringLiteral("abc"));
  r = ParseStatement(QStringLiteral("もし　Ａ＝１なら"));
  EXPECT_EQ(r.Verb, QStringLiteral("もし"));
  EXPECT_EQ(r.WoArg, QStringLiteral("Ａ＝１なら"));
}

// What a command derived from a binding stays good while the record holds the
// texts of that binding: binding the same particles again keeps it; a binding of
// the line on a copy (which shares the line's forms) or a text changed ends it.
TEST(Parse, BoundTextsHoldUntilTheLineIsBoundAnew) {
  KIV();
  StatementRecord r = ParseStatement(QStringLiteral("手順から　Ｘで抜ける"));
  QString kara = QStringLiteral("から"), de = QStringLiteral("で");
  BindParticlesVar(r, {&kara, &de});
  EXPECT_EQ(de, QStringLiteral("Ｘ"));
  BoundTexts bound;
  bound.Take(r);
  EXPECT_TRUE(bound.HeldBy(r));
  QString kara2 = QStringLiteral("から"), de2 = QStringLiteral("で");
  BindParticlesVar(r, {&kara2, &de2});
  EXPECT_TRUE(bound.HeldBy(r));

  StatementRecord copy = r;  // an execution on a copy of the line
  EXPECT_TRUE(bound.HeldBy(copy));
  copy.WorkText = QStringLiteral("手順から　Ｙで抜ける");
  QString kara3 = QStringLiteral("から"), de3 = QStringLiteral("で");
  BindParticlesVar(copy, {&kara3, &de3});
  EXPECT_EQ(de3, QStringLiteral("Ｙ"));
  EXPECT_FALSE(bound.HeldBy(r));  // r's texts are unchanged, the forms' binding is not

  BindParticlesVar(r, {&kara, &de});
  bound.Take(r);
  EXPECT_TRUE(bound.HeldBy(r));
  r.WoArg = QStringLiteral("他");
  EXPECT_FALSE(bound.HeldBy(r));
}

TEST(Parse, UserArgumentsByParticleAndPosition) {
  KIV();
  xxCmdData f;
  f.Flags = 2;
  f.SetJoshi({QStringLiteral("を"), QStringLiteral("文字だけ")});
  QString t = QStringLiteral("「abc」を2文字だけ");
  EXPECT_EQ(BindUserArgs(t, f), (QStringList{QStringLiteral("「abc」"), QStringLiteral("2")}));
  t = QStringLiteral("「abc」、2");
  EXPECT_EQ(BindUserArgs(t, f), (QStringList{QStringLiteral("「abc」"), QStringLiteral("2")}));
  t = QStringLiteral("「a、b」、2");  // a 「、」 inside quotes stays
  EXPECT_EQ(BindUserArgs(t, f), (QStringList{QStringLiteral("「a、b」"), QStringLiteral("2")}));
  f.Flags = 3;
  t = QStringLiteral("1,,3");
  EXPECT_EQ(BindUserArgs(t, f), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("3")}));
  t = QStringLiteral(",5");
  EXPECT_EQ(BindUserArgs(t, f), (QStringList{QString(), QStringLiteral("5")}));
}

TEST(Parse, RegistrationCountsAndParticles) {
  NameTable t;
  xxCmdData e;
  e.SetJoshi({QStringLiteral("を,で")});
  EXPECT_EQ(e.Joshi(), (QStringList{QStringLiteral("を"), QStringLiteral("で")}));
  KIVEngine& k = KIV();
  EXPECT_EQ(k.CommandTable.at(0).Name, QStringLiteral("宣言"));
  const xxCmdData* circle = k.CommandTable.Find(QStringLiteral("円"));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Flags, 2);  // "で,から,して": one less than the particles
  EXPECT_EQ(circle->Joshi().size(), 3);
  EXPECT_NE(k.SystemSettingTable.Find(QStringLiteral("いろ")), nullptr);
}

// The same program in Shift-JIS and in UTF-8 prepares into the same records,
// one per source line, with comments, tabs and continuations handled.
TEST(Prepare, ShiftJisAndUtf8FilesGiveTheSameRecords) {
  const QString dir = QStringLiteral(KIVARO_TESTS_DIR "/programs/");
  bool okSjis = false, okUtf8 = false;
  auto sjis = Prepare(ReadProgramText(dir + QStringLiteral("sjis_program.kiv"), &okSjis));
  auto utf8 = Prepare(ReadProgramText(dir + QStringLiteral("utf8_program.kiv"), &okUtf8));
  ASSERT_TRUE(okSjis && okUtf8);
  ASSERT_EQ(sjis.size(), 18);  // 17 lines and the empty one after the last line break
  ASSERT_EQ(utf8.size(), sjis.size());
  for (int i = 1; i < sjis.size(); ++i)  // the first line is a comment naming the encoding
    EXPECT_EQ(sjis[i].LineText, utf8[i].LineText) << i;
  EXPECT_TRUE(sjis[0].LineText.isEmpty());
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(sjis[i].LineText.isEmpty()) << i;  // block comment
  EXPECT_EQ(sjis[3].LineText, QStringLiteral("名前は　「ｶﾀｶﾅと漢字」"));  // tab and line comment gone
  EXPECT_EQ(sjis[3].Kind, VariableAssignment);
  EXPECT_EQ(sjis[5].LineText, QStringLiteral("「続き」を、表示"));  // 「、」 continuation
  EXPECT_TRUE(sjis[6].LineText.isEmpty());
  EXPECT_EQ(sjis[7].LineText, QStringLiteral("文は　「一行目\r\n二行目」"));  // "_" continuation
  EXPECT_TRUE(sjis[8].LineText.isEmpty());
  EXPECT_EQ(sjis[10].Kind, IfStatement);
}
