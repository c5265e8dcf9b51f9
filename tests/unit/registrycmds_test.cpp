// The registry, settings-file and association forms of 削除, and the
// protection setting in front of 設定, run on a registry file and an INI file
// of the test's own.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "commands/deleteforms.h"
#include "engine/engine.h"
#include "engine/reghelpers.h"
#include "engine/statements.h"
#include "platform/inifile.h"
#include "platform/registry.h"

using namespace kiv;

namespace {

// GoogleTest builds a new fixture object for each test, so every test gets its own empty temporary
// directory and sees no keys or entries from another. The engine behind KIV() is shared by all of
// them, which is why its mode, flags and path are put back.
class RegistryCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("KIVARO_REGISTRY", dir.filePath("registry.reg").toLocal8Bit());
    KIVEngine& e = KIV();
    savedMode = e.ErrorMode;
    e.ErrorMode = 2;  // 無視: the number is recorded, nothing is shown
    e.LastErrorNumber = 0;
    e.SettingsFilePath = dir.filePath("s.ini");
  }
  // The flags are cleared here and not at the end of the test that sets them, so a failed
  // assertion there cannot leave categories refused for the tests that follow.
  void TearDown() override {
    KIVEngine& e = KIV();
    e.ErrorMode = savedMode;
    e.PermissionFlags.fill(false);
    e.SettingsFilePath.clear();
    qunsetenv("KIVARO_REGISTRY");
  }
  // The line is parsed as usual, but the form is called directly on the record, so a wrong choice
  // of form elsewhere cannot influence these tests.
  static void Run(const QString& line, void (*form)(StatementRecord&)) {
    StatementRecord rec = ParseStatement(line);
    form(rec);
  }
  static void RunCommand(const QString& line, void (*cmd)(StatementRecord&)) {
    StatementRecord rec = ParseStatement(line);
    cmd(rec);
  }
  static bool HasKey(int root, const QString& key) { return UserRegistry().KeyExists(root, key); }
  QTemporaryDir dir;
  int savedMode = 0;
};

}  // namespace

TEST_F(RegistryCommands, RegistryKeysPlainAndWhole) {
  // Writing one value creates the keys above it as well, which gives T the sub-key A that the
  // plain deletion has to stumble over.
  ASSERT_TRUE(RegWriteString(RegCurrentUser, QStringLiteral("Software\\T\\A\\B"), QStringLiteral("v"), QStringLiteral("1")));
  // a plain deletion leaves a key that still has sub-keys
  Run(QStringLiteral("レジストリの「HKEY_CURRENT_USER\\Software\\T」を削除"), DeleteRegistryForm);
  EXPECT_EQ(KIV().LastErrorNumber, 30);
  EXPECT_TRUE(HasKey(RegCurrentUser, QStringLiteral("Software\\T\\A\\B")));
  // In this mode an error number stays until something overwrites it, so the 30 must be cleared
  // before the check for 0 below can mean anything.
  KIV().LastErrorNumber = 0;
  Run(QStringLiteral("レジストリの「HKEY_CURRENT_USER\\Software\\T」を完全に削除"), DeleteRegistryForm);
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  EXPECT_FALSE(HasKey(RegCurrentUser, QStringLiteral("Software\\T")));
  // The whole deletion takes T and what is under it, but stops short of the parent.
  EXPECT_TRUE(HasKey(RegCurrentUser, QStringLiteral("Software")));
  // a whole tree directly under a root is refused
  Run(QStringLiteral("レジストリの「HKEY_CURRENT_USER\\Software」を完全に削除"), DeleteRegistryForm);
  // The path depth decides: Software\T, two levels below the root, was accepted above, while
  // Software alone is one level and gives 16.
  EXPECT_EQ(KIV().LastErrorNumber, 16);
  EXPECT_TRUE(HasKey(RegCurrentUser, QStringLiteral("Software")));
  Run(QStringLiteral("レジストリの「HKEY_NOWHERE\\Software\\X」を削除"), DeleteRegistryForm);
  EXPECT_EQ(KIV().LastErrorNumber, 32);
}

TEST_F(RegistryCommands, SettingsFileKeyAndSection) {
  const QString file = KIV().SettingsFilePath;
  // Two entries share a section and a third stands in another, so that deleting one entry, then
  // its section, can each be seen to go no further.
  ASSERT_TRUE(IniWriteString(file, QStringLiteral("一般"), QStringLiteral("音"), QStringLiteral("1")));
  ASSERT_TRUE(IniWriteString(file, QStringLiteral("一般"), QStringLiteral("色"), QStringLiteral("青")));
  ASSERT_TRUE(IniWriteString(file, QStringLiteral("画面"), QStringLiteral("幅"), QStringLiteral("9")));
  QString v;
  Run(QStringLiteral("設定ファイルの「一般」の「音」を削除"), DeleteIniForm);
  EXPECT_FALSE(IniReadString(file, QStringLiteral("一般"), QStringLiteral("音"), v));
  EXPECT_TRUE(IniReadString(file, QStringLiteral("一般"), QStringLiteral("色"), v));
  Run(QStringLiteral("設定ファイルの「一般」を削除"), DeleteIniForm);
  EXPECT_FALSE(IniReadString(file, QStringLiteral("一般"), QStringLiteral("色"), v));
  EXPECT_TRUE(IniReadString(file, QStringLiteral("画面"), QStringLiteral("幅"), v));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(RegistryCommands, AssociationDeletesTheProgramKeyOnly) {
  // The program key is named after the extension in capitals plus "File": kvt gives KVTFile.
  RunCommand(QStringLiteral("「kvt」を「/usr/bin/kiv」へ「文書」として関連づけ"), CmdAssociate);
  ASSERT_TRUE(HasKey(RegClassesRoot, QStringLiteral("KVTFile\\shell\\open\\command")));
  Run(QStringLiteral("「kvt」の関連づけを削除"), DeleteAssociation);
  EXPECT_FALSE(HasKey(RegClassesRoot, QStringLiteral("KVTFile")));
  // The extension's own key stays and still names KVTFile, although that key is gone.
  EXPECT_EQ(RegRead(RegClassesRoot, QStringLiteral(".kvt"), QString(), QString(), QString()), QStringLiteral("KVTFile"));
  // nothing registered: nothing happens
  Run(QStringLiteral("「none」の関連づけを削除"), DeleteAssociation);
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(RegistryCommands, RefusedCategoriesWriteNothing) {
  KIVEngine& e = KIV();
  e.PermissionFlags.fill(false);
  e.PermissionFlags[0] = true;  // the registry
  e.PermissionFlags[1] = true;  // files
  RunCommand(QStringLiteral("1をレジストリの「HKEY_CURRENT_USER\\Software\\T\\v」へ設定"), CmdSet);
  EXPECT_EQ(e.LastErrorNumber, 99);
  EXPECT_FALSE(HasKey(RegCurrentUser, QStringLiteral("Software\\T")));
  e.LastErrorNumber = 0;
  RunCommand(QStringLiteral("1を設定ファイルの「一般」の「音」へ設定"), CmdSet);
  EXPECT_EQ(e.LastErrorNumber, 99);
  // The directory starts without s.ini, so its absence shows that the refusal came before the file
  // was even opened for writing.
  EXPECT_FALSE(QFile::exists(e.SettingsFilePath));
  // the program's own settings are not guarded
  e.LastErrorNumber = 0;
  // Both flags are still on here. Without the words for registry or settings file in front, the
  // target is stored under AppSettings\ゲーム.
  RunCommand(QStringLiteral("1を「ゲーム」の「面」へ設定"), CmdSet);
  EXPECT_EQ(e.LastErrorNumber, 0);
  QString v;
  EXPECT_TRUE(ReadAppSetting(QStringLiteral("Kivscript"), QStringLiteral("AppSettings\\ゲーム"), QStringLiteral("面"), v));
  EXPECT_EQ(v, QStringLiteral("1"));
}
