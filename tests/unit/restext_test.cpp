/*
 * Checks the look-up of names in numbered resource tables, the evaluation of expressions in which
 * those names count as constants, the texts kept per handle, and the saving of bytes to a file.
 * GetResText gives a row's text as it stands, GetResNumber turns it into a number, and
 * EvalWithResNames lends the table to the evaluator for one expression. The tests share the one
 * engine, so those that change its error mode or constant table put them back, and the save tests
 * clear the last error before they look at it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/restext.h"
#include "engine/listtext.h"

using namespace kiv;

namespace {

struct ResCase {
  int id;
  const char* name;
  const char* value;
};

QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ResText, RowsOfEveryTable) {
  // The values are compared untrimmed and unconverted: trailing blanks stay, and so does the "&h"
  // of a colour. The id matters as much as the name, as ヘルプボタン is 4 in table 209 and 16 in table
  // 210.
  const ResCase cases[] = {
      {105, "空き容量", "FreeSpace"},
      {105, "ドライブ名", "DriveLetter"},
      {106, "99", "保護機能が有効です。現在の設定では、以下の命令を実行できません。\\n%1"},
      {201, "警告", "48"},
      {201, "はいといいえとキャンセル", "3"},
      {202, "LHA非表示", "-n1 "},
      {202, "LHAプログレスバー", "-jp1 "},
      {203, "メモ帳", "notepad.exe"},
      {203, "CDプレーヤー", "cdplayer.exe"},
      {204, "フォルダ", "6"},
      {205, "オン", "1"},
      {205, "いいえ", "7"},
      {206, "黒", "0"},
      {206, "深い水", "3"},
      {206, "選択の色", "22"},
      {206, "肌", "&hFFD8B5"},
      {206, "ミントブルー", "&h22e4fa "},
      {206, "若葉", "&h9ae800"},
      {207, "２重の四角形", "4"},
      {207, "サイズ変更", "15"},
      {208, "色の作成ボタン無効", "4"},
      {209, "共通フォントのみ", "98307"},
      {209, "ヘルプボタン", "4"},
      {210, "長いファイル名", "2097152 "},
      {210, "読み取り専用無効", "32768"},
      {210, "ヘルプボタン", "16"},
      {211, "KIVSpeechN", "KIVSpeech.dll"},
      {211, "KIVExpansion", "kivexp32.dll"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetResText(c.id, Q(c.name)), Q(c.value)) << c.id << " " << c.name;
}

// The table keeps both lines of さくら, the later one at index 42, and the look-up stops at the
// first, whose value is 13.
TEST(ResText, RepeatedNameGivesItsFirstLine) {
  EXPECT_EQ(GetResText(206, Q("さくら")), "13");
  const ResourceTable& colours = LoadResTable(206);
  ASSERT_EQ(colours.Lines.size(), 56);
  EXPECT_EQ(colours.Lines.front().first, Q("黒"));
  EXPECT_EQ(colours.Lines[42], std::make_pair(Q("さくら"), QStringLiteral("&hFFD5EA")));
}

// An absent name and an absent table both give an empty text and raise nothing, so a caller cannot
// tell the two apart.
TEST(ResText, AbsentNamesAndTables) {
  EXPECT_EQ(GetResText(206, Q("黒色")), "");  // the 色 suffix is the colour reader's business
  EXPECT_EQ(GetResText(206, ""), "");
  EXPECT_EQ(GetResText(206, Q("黒=0")), "");  // a name never spans the "="
  // A number serves as the name here; 13 falls in the gap between messages 12 and 21.
  EXPECT_EQ(GetResText(106, 13), "");
  EXPECT_EQ(GetResText(107, Q("ド")), "");
  EXPECT_EQ(GetResText(999, Q("黒")), "");
  EXPECT_TRUE(LoadResTable(107).Lines.isEmpty());
}

TEST(ResText, NamesIgnoreCaseAndAsciiWidth) {
  EXPECT_EQ(GetResText(205, "ok"), "1");
  // The full-width letters find the same row as the plain ones above.
  EXPECT_EQ(GetResText(205, Q("ＯＫ")), "1");
  EXPECT_EQ(GetResText(201, Q("OKとキャンセル")), "1");
  EXPECT_EQ(GetResText(211, "piceffect"), "picfx.ocx");
  EXPECT_EQ(GetResText(209, Q("truetypeフォントのみ")), "262144");
  EXPECT_EQ(GetResText(202, Q("lha属性維持")), "-a1 ");
  // kana are not folded
  EXPECT_EQ(GetResText(206, Q("ねずみ")), "7");
  EXPECT_EQ(GetResText(206, Q("ネズミ")), "7");
  EXPECT_EQ(GetResText(206, Q("クロ")), "");
}

TEST(ResText, ErrorMessagesAreTheFullTable) {
  QSet<int> expected;
  auto range = [&](int from, int to) { for (int n = from; n <= to; ++n) expected.insert(n); };
  range(1, 12); range(21, 42); range(99, 99); range(101, 111); range(201, 212); range(301, 303);
  range(401, 404); range(499, 499); range(501, 502); range(601, 608); range(701, 703); range(801, 803);
  range(999, 999);
  QSet<int> present;
  for (const auto& [name, value] : LoadResTable(106).Lines) {
    EXPECT_FALSE(value.isEmpty()) << name.toStdString();
    // A name that is no number becomes 0, which is not among the expected ones, so it would make
    // the comparison fail.
    present.insert(name.toInt());
  }
  EXPECT_EQ(present, expected);
  // A set hides repeats. The ranges above add up to 83 numbers, so 83 lines mean that none occurs
  // twice.
  EXPECT_EQ(LoadResTable(106).Lines.size(), 83);

  // "\n" stays two characters here; the error display turns it into a line break.
  EXPECT_EQ(GetResText(106, 5), Q("指定した数字がマイナスになっています。\\n数字が正しいか確認して下さい。\\n\\n%1"));
  EXPECT_EQ(GetResText(106, 21),
            Q("\"、\"か\"，\"の数が足りません。\\n命令の実行に必要な情報がすべて指定されていないようです。"
              "\\nヘルプで正しく命令しているか確認してください。"));
  EXPECT_EQ(GetResText(106, 22), Q("\"「」\"がありません。"));
  EXPECT_EQ(GetResText(106, 29), Q("%1というラベルが見つかりません。"));
  EXPECT_EQ(GetResText(106, 32),
            Q("キーが正しくありません。\\nキーを指定するときは「 」をつける必要があります。\\n%1"));
  EXPECT_EQ(GetResText(106, 204),
            Q("%1が見つかりません。\\nファイル名に「\\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。"));
  EXPECT_EQ(GetResText(106, 209), Q("アプリケーション以外のファイルを\"起動\"できません。\\n%1"));
  EXPECT_EQ(GetResText(106, 210), Q("%1を開くことができません。\\n%1"));
  EXPECT_EQ(GetResText(106, 601), Q("DLLファイル　%1が見つかりません。"));
  EXPECT_EQ(GetResText(106, 607), Q("指定したクラス「%1」は、Kivaroプラグインではありません。"));
  EXPECT_EQ(GetResText(106, 999), Q("原因が不明なエラーです。\\n%1"));
}

// A missing name or table gives -1, while a text that does not read as a plain decimal number
// gives 0. A result of 0 is therefore ambiguous: 通常ファイル really has that value, メモ帳 does not.
TEST(ResText, GetResNumber) {
  EXPECT_EQ(GetResNumber(204, Q("アーカイブ")), 32);  // the last line
  EXPECT_EQ(GetResNumber(204, Q("通常ファイル")), 0);
  EXPECT_EQ(GetResNumber(204, Q("隠しファイル")), 2);
  EXPECT_EQ(GetResNumber(210, Q("長いファイル名")), 2097152);  // trailing space
  EXPECT_EQ(GetResNumber(210, Q("読み取り専用無効")), 32768);
  EXPECT_EQ(GetResNumber(204, Q("圧縮ファイル")), -1);
  EXPECT_EQ(GetResNumber(107, Q("ド")), -1);
  EXPECT_EQ(GetResNumber(203, Q("メモ帳")), 0);  // not a number
  // The value is "&hFFD8B5"; the hexadecimal form is not evaluated here, so the result is 0.
  EXPECT_EQ(GetResNumber(206, Q("肌")), 0);
}

TEST(ResText, EvalWithResNames) {
  // The full-width plus works as an operator: 警告 is 48 and はいといいえ adds 4, which makes 52.
  EXPECT_EQ(EvalWithResNames(201, Q("警告＋はいといいえ")), "52");
  // The table lent for the evaluation must be gone afterwards, or its names would stay constants
  // for the expressions that follow.
  EXPECT_EQ(KIV().ConstantTable, nullptr);
  EXPECT_EQ(EvalWithResNames(201, Q("情報")), "64");
  EXPECT_EQ(EvalWithResNames(210, Q("読み取り専用無効")), "32768");
  EXPECT_EQ(EvalWithResNames(204, Q("読み取り専用＋隠しファイル")), "3");
  EXPECT_EQ(EvalWithResNames(206, Q("さくら")), "13");

  // A table already in place comes back, and its names do not leak into the evaluation.
  auto outer = std::make_unique<NameTable>();
  xxCmdData entry;
  entry.Name = Q("外側");
  entry.Value = "7";
  outer->Add(entry);
  // Ownership passes to the engine on the next line, so a plain pointer is kept to check later
  // that the very same table came back and not a copy.
  NameTable* kept = outer.get();
  KIV().ConstantTable = std::move(outer);
  EXPECT_EQ(EvalWithResNames(201, Q("禁止")), "16");
  EXPECT_NE(EvalWithResNames(201, Q("外側")), "7");
  EXPECT_EQ(KIV().ConstantTable.get(), kept);
  // Destroys the outer table, leaving no constants at all for the evaluation below.
  KIV().ConstantTable.reset();
  QString bare = EvalValue(Q("警告"));
  // A failed evaluation would also give something other than 48, so failure is ruled out first.
  EXPECT_FALSE(KIV().StopFlag) << "the evaluation itself failed";
  EXPECT_NE(bare, "48");  // not a constant outside
  KIV().StopFlag = false;
}

TEST(ResText, HandleTexts) {
  InitHandleTexts();
  EXPECT_EQ(GetHandleText(41), "");
  SetHandleText(41, Q("a.bmp"));
  // A second text for the same handle replaces the first, and other handles are not touched.
  SetHandleText(41, Q("b.ico,2"));
  SetHandleText(42, Q("c.png"));
  EXPECT_EQ(GetHandleText(41), Q("b.ico,2"));
  EXPECT_EQ(GetHandleText(42), Q("c.png"));
  EXPECT_EQ(GetHandleText(43), "");
  InitHandleTexts();
  EXPECT_EQ(GetHandleText(41), "");
}

namespace {
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // The marker keeps a file that cannot be opened apart from an empty one, which a test below
  // expects.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Error mode 無視 records the message without showing it.
class SaveBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMode_ = KIV().ErrorMode;
    KIV().ErrorMode = 2;
    KIV().LastErrorNumber = 0;
    KIV().LastErrorText.clear();
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override { KIV().ErrorMode = savedMode_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
  int savedMode_ = 0;
};
}  // namespace

TEST_F(SaveBytesTest, ReplacesTheWholeFile) {
  const QString path = Path("body.bin");
  {
    // The inner block closes the file, and so flushes it, before SaveBytes writes to the same
    // path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
  }
  // The length is given because the data begins with a zero byte, where a plain C string would
  // end. Eight bytes over the former 1000 would show any tail left behind, and \r\n shows that no
  // line ends are converted.
  const QByteArray bytes("\x00\x01\xff\r\nend", 8);
  SaveBytes(path, bytes);
  EXPECT_EQ(ReadAll(path), bytes);
  // Saving nothing still leaves a file, with length 0.
  SaveBytes(path, QByteArray());
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadAll(path), QByteArray());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(SaveBytesTest, BackslashesSeparateFolders) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  // Where / separates folders, an unconverted backslash would become part of the file name, and
  // nothing would appear in sub.
  SaveBytes(dir_.path() + "\\sub\\new.txt", "abc");
  EXPECT_EQ(ReadAll(Path("sub/new.txt")), QByteArray("abc"));
}

TEST_F(SaveBytesTest, MissingFolderRaises203) {
  SaveBytes(Path("no-such-folder/x.bin"), "abc");
  EXPECT_EQ(KIV().LastErrorNumber, 203);
  EXPECT_TRUE(KIV().LastErrorText.startsWith(Q("ファイルへ保存できません。\r\n"))) << KIV().LastErrorText.toStdString();
  // Something has to follow the fixed first line, so the text must be longer than that line alone.
  EXPECT_GT(KIV().LastErrorText.size(), Q("ファイルへ保存できません。\r\n").size());
  EXPECT_FALSE(QFile::exists(Path("no-such-folder/x.bin")));
}

TEST_F(SaveBytesTest, AFolderInTheWayRaises203) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
  SaveBytes(Path("taken"), "abc");
  EXPECT_EQ(KIV().LastErrorNumber, 203);
  // The failed save must not remove or replace the folder.
  EXPECT_TRUE(QFileInfo(Path("taken")).isDir());
}
