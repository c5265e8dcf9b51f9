// A debugging host that drives runs through the engine object: the run state,
// pause and stop, the error line and word, the editor lists and the service switch.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "engine/engine.h"
#include "engine/host.h"
#include "engine/hostapi.h"
#include "platform/dialogs.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// Records what the engine tells it; the test decides what each report does.
class TestHost : public HostEvents {
 public:
  struct Event {
    QString kind, text;
    // The run state at the moment of the call; by the time a test reads the events, the engine has
    // moved on.
    int status;
  };
  QVector<Event> events;
  // Runs inside the report, while the engine is still in that statement, so a test can pause, stop
  // or question a run under way.
  std::function<void(const QString& text)> onReport;
  QString queryAnswer = QStringLiteral("1");

  // The marks ? for questions and = for settings keep these events apart from notices of the same
  // name. The engine reads the reply from the reference.
  void HostQuery(const QString& name, QString& answer) override {
    events.push_back({QStringLiteral("?") + name, QString(), KIV().GetStatus()});
    answer = queryAnswer;
  }
  void HostValueSet(const QString& name, const QString& value, double, const QString&, bool&) override {
    events.push_back({QStringLiteral("=") + name, value, KIV().GetStatus()});
  }
  void HostNotify(const QString& kind, const QString& text, bool&) override {
    // Recorded before onReport is called, so a report that stops the run still appears in the
    // list.
    events.push_back({kind, text, KIV().GetStatus()});
    if (kind == QStringLiteral("報告") && onReport) onReport(text);
  }
  QStringList Kinds() const {
    QStringList k;
    for (const Event& e : events) k << e.kind + u':' + e.text;
    return k;
  }
};

// Connects a recording host to the shared engine for one test. The host is a member of the fixture
// and dies with it, so the engine must let go of it in TearDown.
class HostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    ReloadAnswers();
    KIVEngine& e = KIV();
    // Must be read before SetDebugObj, which switches the run mode to 1.
    savedRunMode = e.RunMode;
    e.Host = &host;
    e.SetDebugObj(&host);
    e.HostErrorMessages = false;
    e.ProgramPath.clear();
  }
  void TearDown() override {
    KIVEngine& e = KIV();
    e.Host = nullptr;
    e.RunMode = savedRunMode;
    e.HostErrorMessages = false;
    // A run the host cancelled leaves state 3 behind; the next test expects to start from idle, 1.
    if (e.EngineState != 1) e.EngineState = 1;
  }
  // Returns when the run is over, so callers check results right after it. Each list entry is one
  // program line, which makes an error line the entry's position counted from 1.
  static void Run(const QStringList& lines) { KIV().Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false); }

  TestHost host;
  int savedRunMode = 0;
};

}  // namespace

TEST_F(HostRun, StatusGoesRunningPausedRunningIdle) {
  KIVEngine& e = KIV();
  ASSERT_EQ(e.RunMode, 1);
  EXPECT_EQ(e.GetStatus(), 1);
  QVector<int> seen;
  int pauseLine = 0;
  // The first report adds three states: 0 while running, 2 after DoPause, and 0 again after the
  // second DoPause, which resumes. The second report adds the last 0.
  host.onReport = [&](const QString& text) {
    seen << e.GetStatus();
    if (text == QStringLiteral("一")) {
      e.DoPause();
      seen << e.GetStatus();
      pauseLine = e.GetErrLine();
      e.DoPause();
      seen << e.GetStatus();
    }
  };
  Run({QStringLiteral("Ａは　1"), QStringLiteral("「一」を報告"), QStringLiteral("「二」を報告")});
  EXPECT_EQ(seen, (QVector<int>{0, 2, 0, 0}));
  EXPECT_EQ(pauseLine, 2);
  EXPECT_EQ(e.GetStatus(), 1);
  // the pause is announced to the host while the state is already 2
  const QStringList kinds = host.Kinds();
  // Report, pause, report: resuming sends the host no notice of its own.
  ASSERT_EQ(kinds.size(), 3);
  EXPECT_EQ(kinds[1], QStringLiteral("中断:"));
  EXPECT_EQ(host.events[1].status, 2);
}

TEST_F(HostRun, ErrorLineAndWordAfterAnError) {
  KIVEngine& e = KIV();
  // From here on errors go to the host instead of a message box. TearDown switches this off again.
  e.GetSetInfo(QStringLiteral("高度エラーメッセージ"), QStringLiteral("True"));
  ASSERT_TRUE(e.HostErrorMessages);
  Run({QStringLiteral("Ａは　1"), QString(), QStringLiteral("ほげほげする"), QStringLiteral("「後」を報告")});
  // no box: the host hears the message, is asked, and answers OK, so the run goes on
  const QStringList kinds = host.Kinds();
  ASSERT_EQ(kinds.size(), 3);
  EXPECT_TRUE(kinds[0].startsWith(QStringLiteral("エラー:知らない命令です。"))) << kinds[0].toStdString();
  EXPECT_TRUE(kinds[0].endsWith(QStringLiteral("［ 3行目 エラー番号1］"))) << kinds[0].toStdString();
  EXPECT_EQ(kinds[1], QStringLiteral("?エラー:"));
  EXPECT_EQ(kinds[2], QStringLiteral("報告:後"));
  EXPECT_EQ(e.GetErrLine(), 3);
  EXPECT_EQ(e.GetErrWord(), QStringLiteral("ほげほげする"));
  EXPECT_EQ(e.GetStatus(), 1);

  // the host's Cancel (2) stops the run and leaves the stopped state for it to see
  host.events.clear();
  host.queryAnswer = QStringLiteral("2");
  Run({QStringLiteral("ふがふがする"), QStringLiteral("「後」を報告")});
  // Only the error and the question arrive; the report after the failed line is never reached.
  EXPECT_EQ(host.Kinds().size(), 2);
  EXPECT_EQ(e.GetStatus(), 3);
  EXPECT_EQ(e.GetErrLine(), 1);
  EXPECT_EQ(e.GetErrWord(), QStringLiteral("ふがふがする"));
}

TEST_F(HostRun, EditorListsDuringARun) {
  KIVEngine& e = KIV();
  QString globals, completion, outside, function;
  // The lists depend on where the run stands: 「外」 is reported at file level and 「中」 inside the
  // procedure, where its parameter Ｐ exists as well.
  host.onReport = [&](const QString& text) {
    if (text == QStringLiteral("中")) {
      globals = e.GetForEditor(1);
      completion = e.GetForEditor(3);
      function = e.GetFunc(QStringLiteral("Ｐ＋１"));
    } else {
      outside = e.GetForEditor(3);
    }
  };
  Run({QStringLiteral("Ａは　1"), QStringLiteral("Ｂは　「x{*n}y」"), QStringLiteral("ここだけの変数は　Ｆ"),
       QStringLiteral("７を見る"), QStringLiteral("「外」を報告"), QStringLiteral("手順は　見る（Ｐ）"),
       QStringLiteral("　「中」を報告"), QStringLiteral("終わり")});
  // List 1 has only the global variables with their values, neither Ｆ nor Ｐ. The {*n} in the value
  // of Ｂ has become a line break, so one value can take several lines.
  EXPECT_EQ(globals, QStringLiteral("◆Ａ\r\n1\r\n◆Ｂ\r\nx\r\ny\r\n"));
  // The narrowest scope comes first: names of the procedure, then of the file, then the globals.
  // Outside the procedure the Ｐ line is missing.
  EXPECT_EQ(completion, QStringLiteral("Ｐ\t手順内のみ\r\nＦ\tファイル内のみ \r\nＡ\r\nＢ\r\n"));
  EXPECT_EQ(outside, QStringLiteral("Ｆ\tファイル内のみ \r\nＡ\r\nＢ\r\n"));
  // The expression is worked out in the scope of the running procedure: ７ was passed as Ｐ, so Ｐ＋１
  // is 8.
  EXPECT_EQ(function, QStringLiteral("8"));
  EXPECT_EQ(e.GetForEditor(2), QString());
  EXPECT_EQ(e.GetForEditor(9), QString());
}

TEST_F(HostRun, DoStopFromAReportAndFromATimerDuringIdle) {
  KIVEngine& e = KIV();
  host.onReport = [&](const QString& text) {
    // The stop takes effect after the current statement: 「止」 itself is reported, 「後」 is not. The
    // state ends at 1, not at 3 as after the host's Cancel.
    if (text == QStringLiteral("止")) e.DoStop();
  };
  Run({QStringLiteral("「始」を報告"), QStringLiteral("「止」を報告"), QStringLiteral("「後」を報告")});
  EXPECT_EQ(host.Kinds(), (QStringList{QStringLiteral("報告:始"), QStringLiteral("報告:止")}));
  EXPECT_EQ(e.GetStatus(), 1);

  host.events.clear();
  bool forced = false;
  QTimer stop, guard;
  stop.setSingleShot(true);
  guard.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [&] { e.DoStop(); });
  // a stop that never arrives must not hang the test
  QObject::connect(&guard, &QTimer::timeout, [&] {
    forced = true;
    // Ends the run without DoStop, the very call under test; the forced flag then makes the test
    // fail instead of passing by way of the guard.
    e.StopFlag = true;
  });
  host.onReport = [&](const QString& text) {
    if (text != QStringLiteral("始")) return;
    // Started from the report so that the time counts from within the run. The timers can fire
    // only while events are processed, which 待機 does as it waits.
    stop.start(50);
    guard.start(10000);
  };
  Run({QStringLiteral("「始」を報告"), QStringLiteral("待機"), QStringLiteral("「後」を報告")});
  EXPECT_FALSE(forced);
  EXPECT_EQ(host.Kinds(), (QStringList{QStringLiteral("報告:始")}));
  EXPECT_EQ(e.GetStatus(), 1);
}

TEST_F(HostRun, ServiceSwitchReadsTheRunningStatement) {
  KIVEngine& e = KIV();
  QVariant verb, objectArg, particles, variable, unknown, progress, firstObjectArg;
  host.onReport = [&](const QString&) {
    // The handler runs once for each report and overwrites its results. This one is taken only
    // while objectArg is still unset, so it keeps the answer of the first report.
    if (!objectArg.isValid()) firstObjectArg = e.GetSetInfo(QStringLiteral("引数２"), QString());
    verb = e.GetSetInfo(QStringLiteral("動詞"), QString());
    objectArg = e.GetSetInfo(QStringLiteral("引数２"), QString());
    // Asked with a particle, the switch gives the argument as written in the program, brackets
    // included; 変数 in the next line works out an expression instead, 21 times 2.
    particles = e.GetSetInfo(QStringLiteral("引数"), QStringLiteral("を"));
    variable = e.GetSetInfo(QStringLiteral("変数"), QStringLiteral("Ａ＊２"));
    progress = e.GetSetInfo(QStringLiteral("処理状況"), QString());
    unknown = e.GetSetInfo(QStringLiteral("なにか"), QStringLiteral("Ａ"));
  };
  Run({QStringLiteral("Ａは　21"), QStringLiteral("Ａの題を報告"), QStringLiteral("「窓の題」を報告")});
  EXPECT_EQ(verb.toString(), QStringLiteral("報告"));
  // the last report: its 「の」 is inside brackets, so the whole を argument comes back
  EXPECT_EQ(objectArg.toString(), QStringLiteral("「窓の題」\t報告"));
  EXPECT_EQ(particles.toString(), QStringLiteral("「窓の題」"));
  // In Ａの題を報告 the の stands outside brackets, so only the part after it comes back, followed by a
  // tab and the verb.
  EXPECT_EQ(firstObjectArg.toString(), QStringLiteral("題\t報告"));
  EXPECT_EQ(variable.toString(), QStringLiteral("42"));
  EXPECT_EQ(progress.toInt(), 0);
  // An unknown word gives an invalid QVariant, which a caller can tell from an empty text.
  EXPECT_FALSE(unknown.isValid());
}

TEST_F(HostRun, ProgramReplacesTheMainModuleAndProcedureRuns) {
  KIVEngine& e = KIV();
  QStringList reports;
  host.onReport = [&](const QString& text) { reports << text; };
  Run({QStringLiteral("「始」を報告")});
  // Only replaces the program text; the check below shows that neither the old nor the new text
  // runs.
  e.GetSetInfo(QStringLiteral("プログラム"),
               QStringLiteral("手順は　合図\r\n　「合図［Ｘ］」を報告\r\n終わり"));
  EXPECT_EQ(reports, QStringList{QStringLiteral("始")});  // nothing ran
  // Gives Ｘ its value from outside the program. The procedure then sees it, and ［Ｘ］ inside the
  // text is replaced by 3.
  e.RunComnd(QStringLiteral("Ｘは　3"));
  e.GetSetInfo(QStringLiteral("手順"), QStringLiteral("合図"));
  EXPECT_EQ(reports, (QStringList{QStringLiteral("始"), QStringLiteral("合図3")}));
}

TEST_F(HostRun, SettingsOfTheCallerGoToTheHost) {
  host.queryAnswer = QStringLiteral("12");
  // Setting a property sends its worked-out value, 1＋1 as 2. Reading one asks the host, and the
  // answer 12 is then sent on as 結果.
  Run({QStringLiteral("呼び出し元の状態は　1＋1"), QStringLiteral("呼び出し元の結果は　（呼び出し元の行番号）")});
  host.queryAnswer = QStringLiteral("True");  // no answer
  Run({QStringLiteral("呼び出し元の結果は　（呼び出し元の行番号）")});
  QStringList sets;
  for (const QString& k : host.Kinds())
    if (k.startsWith(u'=') || k.startsWith(u'?')) sets << k;
  // In the second run the answer True counts as none, so 結果 is set to an empty text.
  EXPECT_EQ(sets, (QStringList{QStringLiteral("=状態:2"), QStringLiteral("?行番号:"), QStringLiteral("=結果:12"),
                               QStringLiteral("?行番号:"), QStringLiteral("=結果:")}));
}

TEST(EngineObject, ServiceSwitchWords) {
  KIVEngine& e = KIV();
  const QChar one(1);
  // The particles to look for follow the tab, separated by commas, and the arguments come back
  // joined by character 1. Without that list the answer is invalid.
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("命令解析"), QStringLiteral("5を10に\tを,に")).toString(),
            QStringLiteral("5") + one + QStringLiteral("10"));
  EXPECT_FALSE(e.GetSetInfo(QStringLiteral("命令解析"), QStringLiteral("5を10に")).isValid());
  // Splits at each の outside brackets; the one inside 「xのy」 stays.
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("分割"), QStringLiteral("レジストリのA「xのy」のB")).toString(),
            QStringLiteral("レジストリ\tA「xのy」\tB"));
  // Each part is worked out as an expression after the split, so 1＋1 gives 2, and the 、 inside the
  // brackets does not separate.
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("カンマ"), QStringLiteral("1＋1,「a、b」")).toString(),
            QStringLiteral("2") + one + QStringLiteral("a、b"));
  // {**} turns into a comma only after the splitting, so "b,c" remains one element.
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("配列"), QStringLiteral("a、b{**}c")).toString(),
            QStringLiteral("a") + one + QStringLiteral("b,c"));
  // Hex text has red first and the number has red lowest, so &h0000FF, pure blue, becomes
  // 0xFF0000. The next line goes the other way: 255 is pure red.
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("色"), QStringLiteral("&h0000FF")).toInt(), 0xFF0000);
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("色変換"), QStringLiteral("255")).toString(), QStringLiteral("&hFF0000"));
  EXPECT_EQ(e.GetSetInfo(QStringLiteral("バージョン"), QString()).toString(), EngineVersionText());
  EXPECT_TRUE(EngineVersionText().startsWith(QStringLiteral("1.64.")));

  e.GetSetInfo(QStringLiteral("コマンドライン"), QStringLiteral("-x 1"));
  EXPECT_EQ(e.CommandLineText, QStringLiteral("-x 1"));
  e.CommandLineText.clear();
  e.GetSetInfo(QStringLiteral("起動中"), QStringLiteral("-1"));
  EXPECT_TRUE(e.AlreadyRunningFlag);
  e.GetSetInfo(QStringLiteral("起動中"), QStringLiteral("なに"));  // not a Boolean: nothing changes
  EXPECT_TRUE(e.AlreadyRunningFlag);
  e.GetSetInfo(QStringLiteral("起動中"), QStringLiteral("false"));
  EXPECT_FALSE(e.AlreadyRunningFlag);
  e.GetSetInfo(QStringLiteral("状態"), QStringLiteral("0"));
  EXPECT_FALSE(e.StopFlag);
}

TEST(EngineObject, ErrorReportsOfPlugins) {
  KIVEngine& e = KIV();
  const int savedMode = e.ErrorMode;
  e.ErrorMode = 2;  // recorded, not shown
  e.LastErrorText.clear();
  // For this number the call answers false and leaves the text empty, though the number is
  // recorded. The text was cleared above so that an older one cannot be mistaken for it.
  EXPECT_FALSE(e.ErrMessage(QStringLiteral("壊れた"), 70000, 16, QStringLiteral("P")));
  EXPECT_EQ(e.LastErrorNumber, 70000);
  EXPECT_EQ(e.LastErrorText, QString());
  // An empty message selects the engine's own text for the number, with the last argument filled
  // in. A message of the caller's own, as below, has its %1 filled the same way.
  EXPECT_TRUE(e.ErrMessage(QString(), 201, 16, QStringLiteral("a.txt")));
  EXPECT_EQ(e.LastErrorNumber, 201);
  EXPECT_EQ(e.LastErrorText, QStringLiteral("a.txtが見つかりません。"));
  EXPECT_TRUE(e.ErrMessage(QStringLiteral("独自の%1"), 5, 48, QStringLiteral("失敗")));
  EXPECT_EQ(e.LastErrorText, QStringLiteral("独自の失敗"));
  // Errors raised through the switch get the number 699, and {ch} in their text becomes a line
  // break.
  e.GetSetInfo(QStringLiteral("エラー"), QStringLiteral("一行目{ch}二行目"));
  EXPECT_EQ(e.LastErrorNumber, 699);
  EXPECT_EQ(e.LastErrorText, QStringLiteral("一行目\r\n二行目"));
  e.ErrorMode = savedMode;
}

TEST(EngineObject, WindowsDebugHostAndStopLines) {
  EnsureApplication();
  KIVEngine& e = KIV();
  const int savedRunMode = e.RunMode;
  // A QPointer turns null if its window is destroyed meanwhile, so putting it back can never leave
  // a dangling pointer.
  const QPointer<KivWindow> kept = e.CurrentWindow;
  KivWindow window;
  e.SetObj(&window);
  EXPECT_EQ(e.CurrentWindow.data(), &window);
  EXPECT_TRUE(e.HostedMode);
  e.SetObj(nullptr);
  EXPECT_FALSE(e.HostedMode);
  // Put back before the local window goes out of scope; SetObj(nullptr) is checked only for ending
  // the hosted mode.
  e.CurrentWindow = kept;
  TestHost host;
  e.SetDebugObj(&host);
  EXPECT_EQ(e.RunMode, 1);
  e.SetDebugObj(nullptr);
  EXPECT_EQ(e.RunMode, 0);
  e.RunMode = savedRunMode;
  QVector<bool> lines{false, true, false};
  e.SetStopLine(lines);
  // Changing the caller's list afterwards must not move the engine's stop lines, so the engine has
  // to hold its own copy.
  lines[1] = false;
  EXPECT_EQ(e.StopLines, (QVector<bool>{false, true, false}));
}
