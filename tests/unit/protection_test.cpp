// The protection setting: reading it, the four categories, the question, and a
// guarded registry write during a run.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "engine/engine.h"
#include "engine/host.h"
#include "engine/protection.h"
#include "engine/protection_key.h"
#include "engine/reghelpers.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

using namespace kiv;

namespace {

const QString kQuestion = QStringLiteral(
    "Kivaro\tシステムに影響を及ぼす可能性がある命令を実行しようとしています。\\nこの命令を実行しますか？\\n");

class Protection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Points the registry at a file in the test's own folder, so each test starts with nothing
    // stored and the user's settings are not touched.
    qputenv("KIVARO_REGISTRY", (dir.path() + QStringLiteral("/registry.reg")).toLocal8Bit());
    Answers("");
    KIVEngine& e = KIV();
    savedMode = e.ErrorMode;
    e.ErrorMode = 3;  // shown with OK only: the run goes on
    e.EngineState = 1;
    e.StopFlag = false;
    e.AppTitle = QStringLiteral("Kivaro");
    e.CurrentStatement = nullptr;
    e.ProgramPath.clear();  // the error positions read " 1行目"
    e.ProgramCounter = 0;
    e.CurrentModule = 0;
  }
  void TearDown() override {
    KIVEngine& e = KIV();
    e.ErrorMode = savedMode;
    // Held switches are released before the flags are cleared; otherwise they would come back on
    // at the next load, in another test.
    HoldProtectionSwitches({});
    e.PermissionFlags.fill(false);
    qunsetenv("KIVARO_REGISTRY");
    Answers("");
  }
  // Sets the replies for coming questions, separated by commas and used in order, and has them
  // read again at once.
  static void Answers(const char* list) {
    qputenv("KIVARO_ANSWERS", list);
    ReloadAnswers();
  }
  static void Store(const QString& setting) {
    ASSERT_TRUE(SaveAppSetting(QStringLiteral("Kivscript"), QStringLiteral("Secure"), QStringLiteral("Key"), setting));
  }
  // Loads the stored setting; what it printed.
  static QString Load() {
    testing::internal::CaptureStdout();
    LoadProtectionSetting();
    return QString::fromStdString(testing::internal::GetCapturedStdout());
  }
  // Returns the printed text and hands the decision back through `allowed`, so a test can check
  // both.
  static QString Check(int category, bool& allowed) {
    testing::internal::CaptureStdout();
    allowed = CheckPermission(category);
    return QString::fromStdString(testing::internal::GetCapturedStdout());
  }
  static std::array<bool, 5> Flags(std::initializer_list<int> on) {
    std::array<bool, 5> f{};
    for (int s : on) f[size_t(s)] = true;
    return f;
  }

  QTemporaryDir dir;
  int savedMode = 0;
};

}  // namespace

TEST_F(Protection, ReadingTheStoredSetting) {
  KIVEngine& e = KIV();
  // Every switch starts on, so the result shows that loading clears old flags and does not merely
  // add to them.
  e.PermissionFlags.fill(true);
  EXPECT_EQ(Load(), QString());  // nothing stored: every switch off, no message
  EXPECT_EQ(e.PermissionFlags, Flags({}));

  // A broken setting is reported, yet the switches that can be read from it still apply: damage to
  // the text does not turn protection off.
  const struct {
    QString setting;
    std::array<bool, 5> flags;
    bool broken;
  } cases[] = {
      {MakeProtectionSetting({0, 4}), Flags({0, 4}), false},
      {MakeProtectionSetting({1, 2, 3}, 7), Flags({1, 2, 3}), false},
      {MakeProtectionSetting({}, 5), Flags({}), false},
      {QStringLiteral("0"), Flags({}), false},
      {QStringLiteral("5"), Flags({}), true},
      {QStringLiteral("9") + MakeProtectionSetting({0, 2}).mid(1), Flags({0, 2}), true},  // check digit wrong
      {MakeProtectionSetting({2}).insert(1, QStringLiteral("x9")), Flags({2}), true},
  };
  for (const auto& c : cases) {
    Store(c.setting);
    // The expected error number is 0, so -1 beforehand shows that the number was really set.
    e.LastErrorNumber = -1;
    const QString printed = Load();
    EXPECT_EQ(e.PermissionFlags, c.flags) << c.setting.toStdString();
    if (c.broken) {
      EXPECT_EQ(printed, QStringLiteral("Kivaro\t保護機能の設定が壊れています。\\n［ 1行目 エラー番号0］\n"))
          << c.setting.toStdString();
      EXPECT_EQ(e.LastErrorNumber, 0);
    } else {
      EXPECT_EQ(printed, QString()) << c.setting.toStdString();
    }
  }
  // the switch digits enter the check: a changed switch is noticed
  QString changed = MakeProtectionSetting({1, 3});
  // Position 0 is the check digit and the switch digits follow, so this alters one switch and
  // leaves the check digit as it was.
  changed[1] = u'0';
  Store(changed);
  EXPECT_FALSE(Load().isEmpty());
}

TEST_F(Protection, HeldSwitchesStayOnWhateverTheStoredSettingSays) {
  KIVEngine& e = KIV();
  // Holding takes effect at once, without a load. Later loads combine both sources: stored {0}
  // with held {2, 3} gives {0, 2, 3}.
  HoldProtectionSwitches({2, 3});
  EXPECT_EQ(e.PermissionFlags, Flags({2, 3}));
  Load();
  EXPECT_EQ(e.PermissionFlags, Flags({2, 3}));  // nothing stored
  Store(MakeProtectionSetting({0}));
  Load();
  EXPECT_EQ(e.PermissionFlags, Flags({0, 2, 3}));
  // a stored setting with every switch off lifts none of them for a run
  Store(MakeProtectionSetting({}));
  testing::internal::CaptureStdout();
  // The run loads the stored setting itself, so this also shows that the held switches outlast
  // that load.
  e.Run(QStringLiteral("「ls」を起動"), 0, QString(), false);
  const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(printed.contains(QStringLiteral("エラー番号99"))) << printed.toStdString();
  EXPECT_EQ(e.PermissionFlags, Flags({2, 3}));
}

TEST_F(Protection, CategoriesAndTheQuestion) {
  KIVEngine& e = KIV();
  StatementRecord statement;
  // The separator between arguments is internal and must not show: the message reads 「a」を呼び出す.
  statement.LineText = QStringLiteral("「a」を") + e.ArgSeparator + QStringLiteral("呼び出す");
  e.CurrentStatement = &statement;
  const QString refused = QStringLiteral(
      "Kivaro\t保護機能が有効です。現在の設定では、以下の命令を実行できません。\\n「a」を呼び出す\\n［ 1行目 エラー番号99］\n");
  bool allowed = false;
  // A switch forbids the category of its own number, and switch 2 forbids category 3 as well. The
  // reverse does not hold, so switch 3 leaves category 2 allowed. Category 7 has no switch and is
  // allowed even with 0 to 3 on.
  const struct {
    std::array<bool, 5> flags;
    int category;
    bool allowed;
  } cases[] = {
      {Flags({}), 0, true},         {Flags({0}), 0, false},  {Flags({0}), 1, true},
      {Flags({1}), 1, false},       {Flags({2}), 2, false},  {Flags({3}), 3, false},
      {Flags({2}), 3, false},       {Flags({3}), 2, true},   {Flags({0, 1, 2, 3}), 7, true},
  };
  for (const auto& c : cases) {
    e.PermissionFlags = c.flags;
    const QString printed = Check(c.category, allowed);
    EXPECT_EQ(allowed, c.allowed) << c.category;
    EXPECT_EQ(printed, c.allowed ? QString() : refused) << c.category;
  }

  // switch 4 asks every time; No refuses, Yes lets through only what no switch forbids
  e.PermissionFlags = Flags({4});
  // The first check takes No and the second Yes, so the order of the two calls below matters.
  Answers("いいえ,はい");
  EXPECT_EQ(Check(0, allowed), kQuestion + QStringLiteral("「a」を呼び出す\n") + refused);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(Check(7, allowed), kQuestion + QStringLiteral("「a」を呼び出す\n"));
  EXPECT_TRUE(allowed);
  e.PermissionFlags = Flags({1, 4});
  Answers("はい");
  // The question comes first even where the answer cannot help: switch 1 still refuses category 1
  // after a Yes.
  EXPECT_EQ(Check(1, allowed), kQuestion + QStringLiteral("「a」を呼び出す\n") + refused);
  EXPECT_FALSE(allowed);
  // The engine holds a pointer to a local record, so it is cleared before the record goes out of
  // scope.
  e.CurrentStatement = nullptr;
}

namespace {
// Runs a test's callback in the middle of a program, at the moment its 報告 statement reaches the
// host. Other events are ignored.
class ReportingHost : public HostEvents {
 public:
  std::function<void()> onReport;
  void HostQuery(const QString&, QString&) override {}
  void HostValueSet(const QString&, const QString&, double, const QString&, bool&) override {}
  void HostNotify(const QString& kind, const QString&, bool&) override {
    if (kind == QStringLiteral("報告") && onReport) onReport();
  }
};
}  // namespace

TEST_F(Protection, RegistryWritesDuringARunAskAndStoreNothingWhenRefused) {
  KIVEngine& e = KIV();
  ReportingHost host;
  const int savedRunMode = e.RunMode;
  e.Host = &host;
  e.SetDebugObj(&host);
  const QString key = QStringLiteral("Software\\Kivaro\\Test");
  bool stored = true;
  QString printed;
  // The write happens inside the run, so the permission check applies to it and its question can
  // quote the statement being executed. Only the write's output is captured.
  host.onReport = [&] {
    testing::internal::CaptureStdout();
    stored = RegWriteString(RegCurrentUser, key, QStringLiteral("v"), QStringLiteral("1"));
    printed = QString::fromStdString(testing::internal::GetCapturedStdout());
  };
  // Looks in the registry itself, so the return value of the write is not the only evidence.
  auto written = [&] {
    RegValueData v;
    return UserRegistry().ReadValue(RegCurrentUser, key, QStringLiteral("v"), v);
  };
  // The report stands on the second line, so the quoted text shows that the question names the
  // current statement and not the first.
  const QString program = QStringLiteral("Ａは　1\r\n「書く」を報告");
  const QString refusal = QStringLiteral("保護機能が有効です。");

  Store(MakeProtectionSetting({4}));  // ask before every guarded operation
  Answers("いいえ");
  e.Run(program, 0, QString(), false);
  // A run must not leave the check switched off, or later writes would go through without a
  // question.
  EXPECT_FALSE(e.PermissionCheckOff);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(written());
  EXPECT_TRUE(printed.startsWith(kQuestion + QStringLiteral("「書く」を報告\n"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(refusal));

  Store(MakeProtectionSetting({0, 4}));  // registry forbidden: Yes does not lift it
  Answers("はい");
  e.Run(program, 0, QString(), false);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(written());
  EXPECT_TRUE(printed.contains(refusal));

  // The allowed write comes last because it leaves a value behind; before the refused ones, it
  // would make written() true for them too.
  Store(MakeProtectionSetting({4}));
  Answers("はい");
  e.Run(program, 0, QString(), false);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(written());
  EXPECT_EQ(printed, kQuestion + QStringLiteral("「書く」を報告\n"));

  // The host is a local object, so the engine must let go of it before the test returns.
  e.Host = nullptr;
  e.RunMode = savedRunMode;
}
