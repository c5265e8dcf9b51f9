/*
 * Checks the dialog layer as it runs without a screen, where answers come from the environment
 * instead of from a user. Each test sets variables through a guard that puts them back, and a
 * changed answer list takes effect only after ReloadAnswers. Message boxes, input boxes and file
 * dialogs then draw from one shared queue, so the order of calls in a test decides which answer
 * each dialog gets. Once the queue is empty, each kind of dialog falls back to its own result. The
 * remaining tests cover pure functions: the printed line, button sets, answer words and file
 * filters.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "platform/dialogs.h"

using namespace kiv;

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const QByteArray& value) {
    Remember(name);
    qputenv(name, value);
  }
  void Unset(const char* name) {
    Remember(name);
    qunsetenv(name);
  }
  // Runs when the test's guard goes out of scope. The answer list is reloaded last, after the
  // variables are back, so that answers left over from this test do not reach the next one.
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value) qputenv(name.c_str(), *value);
      else qunsetenv(name.c_str());
    }
    ReloadAnswers();
  }

 private:
  // Only the first value seen for a name is kept. A test that sets QT_QPA_PLATFORM several times
  // would otherwise save its own earlier setting and put that back.
  void Remember(const char* name) {
    for (auto& s : saved_)
      if (s.first == name) return;
    // An unset variable is stored as nullopt, apart from one set to an empty value, because the
    // destructor has to unset the first and set the second.
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<QByteArray>>> saved_;
};

// The guard is a member, so its destructor restores the environment when the fixture object of
// each test is destroyed.
class Headless : public ::testing::Test {
 protected:
  EnvGuard env;
  void SetUp() override { env.Set("QT_QPA_PLATFORM", "offscreen"); }
  void Answers(const QString& list) {
    env.Set("KIVARO_ANSWERS", list.toUtf8());
    ReloadAnswers();
  }
};

}  // namespace

// With a platform that needs a display, either DISPLAY or WAYLAND_DISPLAY is enough to leave
// headless mode. With neither it is headless, whether the platform is named or not; offscreen
// stays headless although DISPLAY is set, also with options after a colon.
TEST(HeadlessMode, FollowsThePlatformAndTheDisplay) {
  EnvGuard env;
  env.Set("QT_QPA_PLATFORM", "offscreen");
  env.Set("DISPLAY", ":0");
  EXPECT_TRUE(IsHeadless());
  env.Set("QT_QPA_PLATFORM", "offscreen:fontengine=freetype");
  EXPECT_TRUE(IsHeadless());
  env.Set("QT_QPA_PLATFORM", "xcb");
  EXPECT_FALSE(IsHeadless());
  env.Unset("DISPLAY");
  env.Set("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_FALSE(IsHeadless());
  env.Unset("WAYLAND_DISPLAY");
  EXPECT_TRUE(IsHeadless());
  env.Unset("QT_QPA_PLATFORM");
  EXPECT_TRUE(IsHeadless());
}

TEST(HeadlessMode, LineShowsEveryBreakAsBackslashN) {
  EXPECT_EQ(HeadlessLine(U(u"題"), U(u"a\r\nb\nc\rd")), U(u"題\ta\\nb\\nc\\nd"));
  // A CR LF pair is one break, so these five characters make three: CR LF, a lone CR, CR LF.
  EXPECT_EQ(HeadlessLine(U(u"t"), U(u"\r\n\r\r\n")), U(u"t\t\\n\\n\\n"));
  EXPECT_EQ(HeadlessLine(QString(), U(u"x")), U(u"\tx"));
}

TEST(MessageBoxFlags, ButtonsDefaultsAndAnswerWords) {
  EXPECT_EQ(MessageBoxButtons(MbOk | MbIconInformation), (QVector<int>{IdOk}));
  EXPECT_EQ(MessageBoxButtons(MbAbortRetryIgnore), (QVector<int>{IdAbort, IdRetry, IdIgnore}));
  EXPECT_EQ(MessageBoxButtons(MbYesNoCancel | MbIconQuestion | MbDefButton3), (QVector<int>{IdYes, IdNo, IdCancel}));
  EXPECT_EQ(MessageBoxButtons(MbRetryCancel), (QVector<int>{IdRetry, IdCancel}));
  struct Case {
    int flags;
    const char16_t* word;
    int result;
  };
  // An empty word, or one that names no button of the box, gives the default button. That is the
  // first one unless a flag picks another that exists: MbOkCancel with MbDefButton3 gives IdOk.
  // Words match without regard to case or surrounding spaces.
  const Case cases[] = {
      {MbYesNo + MbIconQuestion, u"", IdYes},
      {MbYesNo + MbDefButton2, u"", IdNo},
      {MbYesNoCancel + MbDefButton3, u"", IdCancel},
      {MbOkCancel + MbDefButton3, u"", IdOk},  // no third button: the first
      {MbOk + MbDefButton2, u"", IdOk},
      {MbYesNo, u"いいえ", IdNo},
      {MbYesNo, u"OK", IdYes},                 // not a button of this box
      {MbYesNo + MbDefButton2, u"キャンセル", IdNo},
      {MbOkCancel, u"キャンセル", IdCancel},
      {MbOkCancel + MbDefButton2, u"ok", IdOk},
      {MbAbortRetryIgnore, u"無視", IdIgnore},
      {MbAbortRetryIgnore + MbDefButton2, u"中止", IdAbort},
      {MbRetryCancel + MbDefButton2, u"再試行", IdRetry},
      {MbYesNoCancel, u" はい ", IdYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.flags).toStdString() + " " + U(c.word).toStdString());
    EXPECT_EQ(MessageBoxAnswer(U(c.word), c.flags), c.result);
  }
}

TEST_F(Headless, AnswersAreTakenInOrderAcrossAllDialogs) {
  // Six items for six dialogs, the second one empty. Every dialog after them runs on defaults.
  Answers(U(u"いいえ,,abc,/tmp/a.kiv,キャンセル,OK"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(MessageBox(U(u"続けますか\r\n本当に"), MbYesNo + MbIconQuestion, U(u"確認")), IdNo);
  QString text = U(u"old");
  // An empty item counts as typed input: the call succeeds and the text becomes empty, neither the
  // offered default nor the old value.
  EXPECT_TRUE(InputBox(U(u"名前は"), U(u"入力"), U(u"既定"), text));  // the empty item
  EXPECT_EQ(text, QString());
  EXPECT_TRUE(InputBox(U(u"年齢は"), U(u"入力"), QString(), text));
  EXPECT_EQ(text, U(u"abc"));
  QString path = U(u"unchanged");
  EXPECT_TRUE(OpenFileDialog(U(u"開く"), U(u"Kivaroファイル|*.kiv|"), QString(), path));
  EXPECT_EQ(path, U(u"/tmp/a.kiv"));
  // The cancel word makes the input box fail and leaves the caller's text as it was.
  EXPECT_FALSE(InputBox(U(u"もう一度"), QString(), QString(), text));
  EXPECT_EQ(text, U(u"abc"));
  EXPECT_EQ(MessageBox(U(u"終わり"), MbOkCancel + MbDefButton2, U(u"t")), IdOk);
  // The list is used up: default buttons, empty input, cancelled dialog.
  EXPECT_EQ(MessageBox(U(u"x"), MbYesNoCancel + MbDefButton2, U(u"t")), IdNo);
  EXPECT_TRUE(InputBox(U(u"p"), U(u"t"), U(u"既定"), text));
  EXPECT_EQ(text, QString());
  EXPECT_FALSE(OpenFileDialog(QString(), QString(), QString(), path));
  EXPECT_EQ(path, U(u"/tmp/a.kiv"));
  std::string out = testing::internal::GetCapturedStdout();
  // Seven lines for nine dialogs: message and input boxes print title, tab and text, while the two
  // file dialogs print nothing.
  EXPECT_EQ(QString::fromStdString(out), U(u"確認\t続けますか\\n本当に\n"
                                           u"入力\t名前は\n"
                                           u"入力\t年齢は\n"
                                           u"\tもう一度\n"
                                           u"t\t終わり\n"
                                           u"t\tx\n"
                                           u"t\tp\n"));
}

TEST_F(Headless, EmptyOrMissingAnswerListUsesDefaults) {
  env.Unset("KIVARO_ANSWERS");
  ReloadAnswers();
  EXPECT_EQ(TakeAnswer(), std::nullopt);
  Answers(QString());
  EXPECT_EQ(TakeAnswer(), std::nullopt);
  // A trailing comma adds one more empty item, so this list has four, whereas a wholly empty list
  // has none.
  Answers(U(u"a,,b,"));
  EXPECT_EQ(TakeAnswer(), std::optional(U(u"a")));
  EXPECT_EQ(TakeAnswer(), std::optional(QString()));
  EXPECT_EQ(TakeAnswer(), std::optional(U(u"b")));
  EXPECT_EQ(TakeAnswer(), std::optional(QString()));
  EXPECT_EQ(TakeAnswer(), std::nullopt);
  Answers(QString(u','));  // an empty item cancels the open dialog
  QString path;
  EXPECT_FALSE(OpenFileDialog(QString(), QString(), QString(), path));
}

// Pairs of description and patterns are split at the bar; semicolons between patterns become
// spaces, a closing bar is optional, and a description without a pattern gets *.
TEST(FileFilter, WindowsPairsBecomeQtFilters) {
  EXPECT_EQ(QtFileFilter(U(u"Kivaroファイル|*.kiv|")), U(u"Kivaroファイル (*.kiv)"));
  EXPECT_EQ(QtFileFilter(U(u"テキスト|*.txt;*.log|すべて|*.*|")), U(u"テキスト (*.txt *.log);;すべて (*.*)"));
  EXPECT_EQ(QtFileFilter(U(u"画像|*.bmp; *.png")), U(u"画像 (*.bmp *.png)"));
  EXPECT_EQ(QtFileFilter(U(u"説明だけ|")), U(u"説明だけ (*)"));
  EXPECT_EQ(QtFileFilter(QString()), QString());
}
