// The registry store (REGEDIT4 file) and the language's registry routines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/reghelpers.h"
#include "platform/codepage.h"
#include "platform/registry.h"

using namespace kiv;

namespace {

// Takes ints so that values above 127, such as 0xFF, can be written in the braces without a
// narrowing error; the cast then keeps the low byte. Bytes({0x64, 0, 0, 0}) is the little-endian
// form of the dword 100.
QByteArray Bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(char(v));
  return b;
}
// The store holds string data as raw code page 932 bytes with the closing zero included, so an
// expected value needs that zero too: Sz("1") is the two bytes 31 00.
QByteArray Sz(const QString& s) { return ToCp932(s) + QByteArray(1, '\0'); }

// A file that is missing or can't be opened gives the same empty array as an empty file.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Makes the folder first, because the fixture's path lies in a "sub" folder that SetUp doesn't
// create. The ASSERT needs a function returning void, and on failure it leaves this helper, not
// the test that called it. The file is closed on return, so a store opened afterwards sees all the
// bytes.
void PutFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Gives each test its own registry file in a temporary folder, and puts the process-wide state it
// changes back afterwards. Tests reach the file in two ways: directly through RegistryStore(path),
// or through UserRegistry() and the language's routines, which are given no path and find it by
// the environment variable.
class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The "sub" folder doesn't exist yet, so a test's first write also relies on the store
    // creating the folder.
    path = dir.filePath(QStringLiteral("sub/registry.reg"));
    keptEnv = qgetenv("KIVARO_REGISTRY");
    qputenv("KIVARO_REGISTRY", path.toLocal8Bit());
    keptCheckOff = KIV().PermissionCheckOff;
    keptErrorMode = KIV().ErrorMode;
    KIV().PermissionCheckOff = true;
    KIV().ErrorMode = 2;  // record errors without showing them
    // Tests check this number for 0 after calls that should succeed, so a value left by an earlier
    // test would make them fail.
    KIV().LastErrorNumber = 0;
  }
  // Runs after a failed ASSERT in the test body as well, so the next test starts from the kept
  // values. An unset variable and an empty one both read as an empty array, and both end up unset
  // here.
  void TearDown() override {
    KIV().PermissionCheckOff = keptCheckOff;
    KIV().ErrorMode = keptErrorMode;
    if (keptEnv.isEmpty()) qunsetenv("KIVARO_REGISTRY");
    else qputenv("KIVARO_REGISTRY", keptEnv);
  }
  QTemporaryDir dir;
  QString path;
  QByteArray keptEnv;
  bool keptCheckOff = false;
  int keptErrorMode = 0;
};

// Relative to a root key, with no backslash at the front; the space in it must survive in the
// file's section header.
const QString kKey = QStringLiteral("Software\\Kivaro Test");

}  // namespace

// ------------------------------------------------------------------ the store file

TEST_F(RegistryFile, AllFiveTypesRoundTripThroughTheFile) {
  QByteArray longBinary;
  for (int i = 0; i < 60; ++i) longBinary.append(char(i * 5));
  // Puts a zero byte past the start of the data, where code that treats it as a zero-ended string
  // would cut it short. With 60 bytes the value also needs more than one line in the file.
  longBinary[7] = 0;
  // Each entry is hard to write in some way: the default value has an empty name, quotes and
  // backslashes need escapes, a string with a line break doesn't fit the quoted form, a two-byte
  // dword must keep its length, and type 11 has no named constant here. The order matters, since
  // the names are later compared in this order.
  const std::vector<std::pair<QString, RegValueData>> values = {
      {QString(), {RegTypeString, Sz(QStringLiteral("既定の値"))}},
      {QStringLiteral("path \"q\""), {RegTypeString, Sz(QStringLiteral("C:\\dir\\\"x\"\\"))}},
      {QStringLiteral("exp"), {RegTypeExpandString, Sz(QStringLiteral("%HOME%\\bin"))}},
      {QStringLiteral("multi"), {RegTypeMultiString, Bytes({'a', 0, 'b', 'c', 0, 0})}},
      {QStringLiteral("dw"), {RegTypeDword, Bytes({0x01, 0x00, 0x00, 0x80})}},
      {QStringLiteral("bin"), {RegTypeBinary, longBinary}},
      {QStringLiteral("empty bin"), {RegTypeBinary, QByteArray()}},
      {QStringLiteral("two lines"), {RegTypeString, Sz(QStringLiteral("a\r\nb"))}},
      {QStringLiteral("short dword"), {RegTypeDword, Bytes({7, 0})}},
      {QStringLiteral("qword"), {11, Bytes({1, 2, 3, 4, 5, 6, 7, 8})}},
  };
  {
    // The inner scope ends this store before the next one opens, so what is read back can come
    // only from the file.
    RegistryStore store(path);
    for (const auto& [name, v] : values) ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, name, v)) << name.toStdString();
  }
  RegistryStore again(path);
  for (const auto& [name, v] : values) {
    RegValueData got;
    ASSERT_TRUE(again.ReadValue(RegCurrentUser, kKey, name, got)) << name.toStdString();
    EXPECT_EQ(got.Type, v.Type) << name.toStdString();
    EXPECT_EQ(got.Data, v.Data) << name.toStdString();
  }
  QStringList names;
  ASSERT_TRUE(again.ValueNames(RegCurrentUser, kKey, names));
  // The empty name comes first here because the default value was written first; it is listed like
  // the others.
  QStringList expected;
  for (const auto& nv : values) expected << nv.first;
  EXPECT_EQ(names, expected);  // the order of creation
}

TEST_F(RegistryFile, FileIsRegedit4Text) {
  RegistryStore store(path);
  QByteArray bin;
  // Every byte is between A0 and AF, so a continuation line starts with "a" wherever the break
  // falls, which the check further down relies on.
  for (int i = 0; i < 40; ++i) bin.append(char(0xA0 + (i % 16)));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QString(), {RegTypeString, Sz(QStringLiteral("d"))}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("q\"n"), {RegTypeString, Sz(QStringLiteral("C:\\a \"b\""))}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("e"), {RegTypeExpandString, Sz(QStringLiteral("%A%"))}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("m"), {RegTypeMultiString, Bytes({'a', 0, 'b', 0, 0})}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("n"), {RegTypeDword, Bytes({0x64, 0, 0, 0})}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("b"), {RegTypeBinary, bin}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("lf"), {RegTypeString, Sz(QStringLiteral("x\ny"))}));
  // A key with no values must still get its header line, or it would be lost when the file is read
  // again.
  ASSERT_TRUE(store.CreateKey(RegLocalMachine, QStringLiteral("SOFTWARE\\Empty")));

  const QString text = FromCp932(FileBytes(path));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("REGEDIT4"));
  EXPECT_EQ(lines[1], QString());
  // Equal counts mean that each line feed has a carriage return before it. The line feed inside
  // the "lf" value doesn't disturb this, as it is written in hex.
  EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));  // CRLF line ends only
  EXPECT_TRUE(lines.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Kivaro Test]")));
  EXPECT_TRUE(lines.contains(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty]")));
  EXPECT_TRUE(lines.contains(QStringLiteral("@=\"d\"")));
  // Backslashes and quotes are escaped with a backslash, in the name as well as in the data: q"n
  // becomes q\"n.
  EXPECT_TRUE(lines.contains(QStringLiteral("\"q\\\"n\"=\"C:\\\\a \\\"b\\\"\"")));
  // The bytes are %A% and its closing zero, so the terminator is stored in the file and not added
  // on reading.
  EXPECT_TRUE(lines.contains(QStringLiteral("\"e\"=hex(2):25,41,25,00")));
  EXPECT_TRUE(lines.contains(QStringLiteral("\"m\"=hex(7):61,00,62,00,00")));
  // The little-endian bytes 64 00 00 00 are written as one number with the high digits first.
  EXPECT_TRUE(lines.contains(QStringLiteral("\"n\"=dword:00000064")));
  // A string holding a line feed falls back to hex with type 1, because in the quoted form it
  // would break the line.
  EXPECT_TRUE(lines.contains(QStringLiteral("\"lf\"=hex(1):78,0a,79,00")));
  // a long binary value is broken regedit's way: ",\" and two spaces
  qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^\"b\"=hex:.*")));
  // A pattern that isn't found gives -1, which must not be used as an index below.
  ASSERT_GE(at, 0);
  EXPECT_TRUE(lines[at].endsWith(QStringLiteral(",\\")));
  EXPECT_LE(lines[at].size(), 80);
  EXPECT_TRUE(lines[at + 1].startsWith(QStringLiteral("  a")));
  QString joined;
  // Takes the first line as it is, then each following line that is indented by two spaces, and
  // stops at the next value or key. Trimming removes the indent, so the pieces join into one list.
  for (qsizetype i = at; i == at || lines[i].startsWith(QStringLiteral("  ")); ++i) joined += lines[i].trimmed();
  joined.remove(QStringLiteral("\\"));
  // 40 bytes need 39 commas. The comma before each break belongs to the list, so a comma lost or
  // doubled at a break would change the count.
  EXPECT_EQ(joined.count(u','), 39);
  EXPECT_FALSE(joined.endsWith(u','));
}

TEST_F(RegistryFile, ReadsRegeditWrittenText) {
  // names whose code page 932 form holds the byte of "\" (ソ = 83 5C, 表 = 95 5C)
  PutFile(path, ToCp932(QStringLiteral(
                    "REGEDIT4\r\n\r\n; a comment\r\n[hkey_current_user\\ソフト\\表]\r\n"
                    "\"表示\"=\"ソ\\\\\"\r\n\"n\"=DWORD:FFFFFFFF\r\n\"h\"=hex:01,\\\r\n   02,\\\r\n  03\r\n"
                    "\"x\"=hex(b):\r\n")));
  RegistryStore store(path);
  RegValueData v;
  // A backslash at the end of the key text is accepted and names the same key. The root also
  // matches although the file spells it in lower case.
  ASSERT_TRUE(store.ReadValue(RegCurrentUser, QStringLiteral("ソフト\\表\\"), QStringLiteral("表示"), v));
  EXPECT_EQ(v.Data, Sz(QStringLiteral("ソ\\")));
  // The name is "n" in the file and "N" here, and the type word is in upper case, so neither
  // depends on case.
  ASSERT_TRUE(store.ReadValue(RegCurrentUser, QStringLiteral("ソフト\\表"), QStringLiteral("N"), v));
  EXPECT_EQ(v.Data, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(store.ReadValue(RegCurrentUser, QStringLiteral("ソフト\\表"), QStringLiteral("h"), v));
  EXPECT_EQ(v.Type, quint32(RegTypeBinary));
  // The value runs over three lines with different indents, which the reader must skip when
  // joining them.
  EXPECT_EQ(v.Data, Bytes({1, 2, 3}));
  ASSERT_TRUE(store.ReadValue(RegCurrentUser, QStringLiteral("ソフト\\表"), QStringLiteral("x"), v));
  // The number in the brackets is hexadecimal, so hex(b) is type 11. No bytes after the colon is a
  // valid empty value, not an error.
  EXPECT_EQ(v.Type, 11u);
  EXPECT_TRUE(v.Data.isEmpty());
}

TEST_F(RegistryFile, MalformedFileIsNeverOverwritten) {
  const QList<QByteArray> broken = {
      "not a registry\r\n",
      "REGEDIT4\r\n\"a\"=\"outside a key\"\r\n",
      "REGEDIT4\r\n[HKEY_NOWHERE\\x]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=hex:1,zz\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=dword:123456789\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=\"unclosed\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=\"bad \\n escape\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\x]\r\n\"a\"=hex:01,\\\r\n",
  };
  for (const QByteArray& text : broken) {
    PutFile(path, text);
    RegistryStore store(path);
    RegValueData v;
    EXPECT_FALSE(store.ReadValue(RegCurrentUser, QStringLiteral("x"), QStringLiteral("a"), v)) << text.constData();
    // The write goes to another key than the broken one and must still fail: saving rewrites the
    // file from what was parsed, so the part that couldn't be read would be lost.
    EXPECT_FALSE(store.WriteValue(RegCurrentUser, QStringLiteral("y"), QStringLiteral("b"), {RegTypeString, Sz("1")}));
    EXPECT_FALSE(store.LastError().isEmpty());
    EXPECT_EQ(FileBytes(path), text);
  }
}

TEST_F(RegistryFile, KeysIgnoreCaseAndListSorted) {
  RegistryStore store(path);
  ASSERT_TRUE(store.CreateKey(RegCurrentUser, QStringLiteral("Root\\beta")));
  ASSERT_TRUE(store.CreateKey(RegCurrentUser, QStringLiteral("ROOT\\Alpha\\deep")));
  ASSERT_TRUE(store.CreateKey(RegCurrentUser, QStringLiteral("root\\gamma")));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, QStringLiteral("root\\ALPHA"), QStringLiteral("Zed"), {RegTypeString, Sz("1")}));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, QStringLiteral("Root\\Alpha"), QStringLiteral("zed"), {RegTypeString, Sz("2")}));
  QStringList subs, names;
  ASSERT_TRUE(store.SubKeyNames(RegCurrentUser, QStringLiteral("rOOt"), subs));
  // Only direct sub-keys are listed, so "deep" is absent, and they come sorted although beta was
  // created first. Each keeps the spelling it was created with, "Alpha" here, whatever case later
  // calls use.
  EXPECT_EQ(subs, (QStringList{"Alpha", "beta", "gamma"}));
  ASSERT_TRUE(store.ValueNames(RegCurrentUser, QStringLiteral("root\\alpha"), names));
  // The second write found the value under its other spelling and replaced the data, but the first
  // name stays.
  EXPECT_EQ(names, QStringList{"Zed"});
  RegValueData v;
  ASSERT_TRUE(store.ReadValue(RegCurrentUser, QStringLiteral("ROOT\\ALPHA"), QStringLiteral("ZED"), v));
  EXPECT_EQ(v.Data, Sz("2"));
  // A backslash at the front or a doubled one makes an empty key name that matches nothing, unlike
  // the one at the end, which is accepted.
  EXPECT_FALSE(store.KeyExists(RegCurrentUser, QStringLiteral("\\root")));
  EXPECT_FALSE(store.KeyExists(RegCurrentUser, QStringLiteral("root\\\\alpha")));
  EXPECT_FALSE(store.KeyExists(RegNoRoot, QStringLiteral("root")));
  EXPECT_FALSE(store.KeyExists(RegLocalMachine, QStringLiteral("root")));
}

TEST_F(RegistryFile, DeletingKeysAndValues) {
  RegistryStore store(path);
  ASSERT_TRUE(store.CreateKey(RegCurrentUser, QStringLiteral("a\\b\\c")));
  ASSERT_TRUE(store.WriteValue(RegCurrentUser, QStringLiteral("a"), QStringLiteral("v"), {RegTypeString, Sz("1")}));
  EXPECT_FALSE(store.DeleteKey(RegCurrentUser, QStringLiteral("a\\b"), false));  // has a sub-key
  EXPECT_TRUE(store.DeleteKey(RegCurrentUser, QStringLiteral("a\\b\\c"), false));
  // The call above removed "c", so it is made again to give the recursive delete something below
  // "b".
  ASSERT_TRUE(store.CreateKey(RegCurrentUser, QStringLiteral("a\\b\\c")));
  EXPECT_TRUE(store.DeleteKey(RegCurrentUser, QStringLiteral("A\\B"), true));
  EXPECT_FALSE(store.KeyExists(RegCurrentUser, QStringLiteral("a\\b\\c")));
  // An empty sub-key means the root itself, which is refused even when deleting with sub-keys is
  // allowed.
  EXPECT_FALSE(store.DeleteKey(RegCurrentUser, QString(), true));  // a root stays
  EXPECT_FALSE(store.DeleteKey(RegCurrentUser, QStringLiteral("a\\missing"), true));
  EXPECT_TRUE(store.DeleteValue(RegCurrentUser, QStringLiteral("a"), QStringLiteral("V")));
  // The value is already gone, and deleting what isn't there reports false.
  EXPECT_FALSE(store.DeleteValue(RegCurrentUser, QStringLiteral("a"), QStringLiteral("v")));
  // A new store shows that the deletions reached the file and not just the first store's memory.
  RegistryStore again(path);
  EXPECT_TRUE(again.KeyExists(RegCurrentUser, QStringLiteral("a")));
  EXPECT_FALSE(again.KeyExists(RegCurrentUser, QStringLiteral("a\\b")));
}

TEST_F(RegistryFile, SeesChangesOfAnotherProcess) {
  RegistryStore mine(path), theirs(path);
  ASSERT_TRUE(mine.WriteValue(RegCurrentUser, kKey, QStringLiteral("a"), {RegTypeString, Sz("1")}));
  ASSERT_TRUE(theirs.WriteValue(RegCurrentUser, kKey, QStringLiteral("b"), {RegTypeString, Sz("2")}));
  // This store last saw the file before "b" was added. It must read the file again before it
  // writes, or saving its old copy would drop "b".
  ASSERT_TRUE(mine.WriteValue(RegCurrentUser, kKey, QStringLiteral("c"), {RegTypeString, Sz("3")}));
  RegistryStore fresh(path);
  QStringList names;
  ASSERT_TRUE(fresh.ValueNames(RegCurrentUser, kKey, names));
  EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
}

// Two engines writing the one file at the same time lose nothing: each change
// re-reads the file under a lock shared by both.
TEST_F(RegistryFile, TwoProcessesWritingAtOnceKeepEveryValue) {
  constexpr int kEach = 300;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      // Opened after the fork, so each child has a store of its own and they meet only at the
      // file.
      RegistryStore store(path);
      bool ok = true;
      for (int i = 0; i < kEach; ++i)
        ok = store.WriteValue(RegCurrentUser, kKey, QStringLiteral("p%1_%2").arg(c).arg(i), {RegTypeString, Sz("v")}) && ok;
      // Leaves without running destructors. Otherwise the child would go on into the rest of the
      // test, and its copy of the temporary folder object would delete the folder while the other
      // child is still writing.
      _exit(ok ? 0 : 1);
    }
  }
  // Both children must have ended before the values are counted. The exit code means something
  // only if the child ended normally, so WIFEXITED is tested first.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryStore fresh(path);
  QStringList names;
  ASSERT_TRUE(fresh.ValueNames(RegCurrentUser, kKey, names));
  // The names differ by child and index, p0_0 to p1_299, so 600 are expected and any lost update
  // lowers the count.
  EXPECT_EQ(names.size(), 2 * kEach);
}

TEST_F(RegistryFile, WriteThatCannotReachTheFileFails) {
  PutFile(dir.filePath(QStringLiteral("plain")), "x");
  RegistryStore store(dir.filePath(QStringLiteral("plain/registry.reg")));  // a file where a folder should be
  EXPECT_FALSE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("a"), {RegTypeString, Sz("1")}));
  RegValueData v;
  // The failed write must not leave the value readable in the store's memory.
  EXPECT_FALSE(store.ReadValue(RegCurrentUser, kKey, QStringLiteral("a"), v));
  EXPECT_FALSE(store.WriteValue(RegCurrentUser, kKey, QStringLiteral("bad\nname"), {RegTypeString, Sz("1")}));
}

TEST_F(RegistryFile, PerApplicationSettings) {
  const QString app = QStringLiteral("Kivscript"), section = QStringLiteral("AppSettings\\ゲーム");
  ASSERT_TRUE(SaveAppSetting(app, section, QStringLiteral("得点"), QStringLiteral("100")));
  ASSERT_TRUE(SaveAppSetting(app, section, QStringLiteral("名前"), QStringLiteral("太郎")));
  RegValueData v;
  // Reads the raw value to fix where settings live: below the shared settings key come the
  // application and then the section, whose backslash makes one more key level.
  ASSERT_TRUE(RegistryStore(path).ReadValue(
      RegCurrentUser, QStringLiteral("Software\\VB and VBA Program Settings\\Kivscript\\AppSettings\\ゲーム"),
      QStringLiteral("得点"), v));
  EXPECT_EQ(v.Data, Sz("100"));
  QString value;
  EXPECT_TRUE(ReadAppSetting(app, section, QStringLiteral("名前"), value));
  EXPECT_EQ(value, QStringLiteral("太郎"));
  EXPECT_TRUE(DeleteAppSetting(app, section, QStringLiteral("得点")));
  EXPECT_FALSE(ReadAppSetting(app, section, QStringLiteral("得点"), value));
  EXPECT_TRUE(ReadAppSetting(app, section, QStringLiteral("名前"), value));
  // With an empty name the whole section is deleted, while the key above it stays, as the last
  // check shows.
  EXPECT_TRUE(DeleteAppSetting(app, section, QString()));
  EXPECT_FALSE(ReadAppSetting(app, section, QStringLiteral("名前"), value));
  EXPECT_TRUE(UserRegistry().KeyExists(RegCurrentUser, AppSettingsKey(app, QStringLiteral("AppSettings"))));
}

// ------------------------------------------------------------------ the language's routines

TEST_F(RegistryFile, RootKeyNames) {
  QString name = QStringLiteral("hkey_current_user");
  // The argument is changed too: a known root name is put into upper case in the caller's string.
  EXPECT_EQ(RootKeyOf(name), RegCurrentUser);
  EXPECT_EQ(name, QStringLiteral("HKEY_CURRENT_USER"));
  for (const char* n : {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_PERFORMANCE_DATA",
                        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"}) {
    QString t = QString::fromLatin1(n);
    EXPECT_NE(RootKeyOf(t), RegNoRoot) << n;
  }
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  for (const char* n : {"HKEY_NOWHERE", "HKCU", ""}) {
    QString t = QString::fromLatin1(n);
    // Reset on each round, so that each bad name has to set error 32 itself. The short form HKCU
    // counts as unknown.
    KIV().LastErrorNumber = 0;
    EXPECT_EQ(RootKeyOf(t), RegNoRoot) << n;
    EXPECT_EQ(KIV().LastErrorNumber, 32) << n;
  }
}

TEST_F(RegistryFile, KeyTextSplitting) {
  QString root, sub, name;
  // The root ends at the first backslash and the value name starts after the last one; what lies
  // between is the sub-key.
  ASSERT_TRUE(SplitRegistryValuePath(QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"), root, sub, name));
  EXPECT_EQ(root, QStringLiteral("HKEY_CURRENT_USER"));
  EXPECT_EQ(sub, QStringLiteral("Software\\A"));
  EXPECT_EQ(name, QStringLiteral("B"));
  ASSERT_TRUE(SplitRegistryValuePath(QStringLiteral("HKEY_CURRENT_USER\\B"), root, sub, name));
  // With a single backslash the first and the last are the same, so the sub-key is empty, and the
  // text left from the call before must be cleared.
  EXPECT_EQ(sub, QString());
  EXPECT_EQ(name, QStringLiteral("B"));
  EXPECT_FALSE(SplitRegistryValuePath(QStringLiteral("abc"), root, sub, name));
  // A key path is split at the first backslash only, so the rest stays whole. Without a backslash
  // there is no sub-key and the split fails.
  ASSERT_TRUE(SplitRegistryKeyPath(QStringLiteral("HKEY_USERS\\a\\b"), root, sub));
  EXPECT_EQ(root, QStringLiteral("HKEY_USERS"));
  EXPECT_EQ(sub, QStringLiteral("a\\b"));
  EXPECT_FALSE(SplitRegistryKeyPath(QStringLiteral("HKEY_USERS"), root, sub));
}

TEST_F(RegistryFile, ValuesReadInTheirTextForms) {
  QByteArray big(700, 'x');
  QByteArray bigBinary;
  for (int i = 0; i < 600; ++i) bigBinary.append(char(i % 3));
  struct Case {
    const char* name;
    RegValueData value;
    QString text;
  };
  // Text stops at the first zero byte, so "sz" loses its "c". A dword reads as unsigned decimal.
  // In a multi-string each part, even an empty one, ends with CRLF, and binary data becomes
  // decimal numbers with commas.
  const std::vector<Case> cases = {
      {"sz", {RegTypeString, Bytes({'a', 'b', 0, 'c', 0})}, QStringLiteral("ab")},
      {"expand", {RegTypeExpandString, Sz(QStringLiteral("%HOME%/x"))}, QStringLiteral("%HOME%/x")},
      {"japanese", {RegTypeString, Sz(QStringLiteral("表示ソ"))}, QStringLiteral("表示ソ")},
      {"long", {RegTypeString, big + QByteArray(1, '\0')}, QString::fromLatin1(big)},
      {"dword", {RegTypeDword, Bytes({0x64, 0, 0, 0})}, QStringLiteral("100")},
      {"dword high", {RegTypeDword, Bytes({0, 0, 0, 0x80})}, QStringLiteral("2147483648")},
      {"dword all", {RegTypeDword, Bytes({0xFF, 0xFF, 0xFF, 0xFF})}, QStringLiteral("4294967295")},
      {"multi", {RegTypeMultiString, Bytes({'a', 0, 'b', 0, 0})}, QStringLiteral("a\r\nb\r\n")},
      {"multi empty line", {RegTypeMultiString, Bytes({'a', 0, 0, 'b', 0, 0})}, QStringLiteral("a\r\n\r\nb\r\n")},
      {"multi zeros", {RegTypeMultiString, Bytes({0, 0})}, QStringLiteral("\r\n")},
      {"binary", {RegTypeBinary, Bytes({1, 2, 0, 3})}, QStringLiteral("1,2,0,3")},
      {"binary first zero", {RegTypeBinary, Bytes({0, 255})}, QStringLiteral("0,255")},
      {"binary empty", {RegTypeBinary, QByteArray()}, QString()},
      {"binary big", {RegTypeBinary, bigBinary}, QString()},
  };
  RegistryStore& store = UserRegistry();
  for (const Case& c : cases) ASSERT_TRUE(store.WriteValue(RegCurrentUser, kKey, QString::fromLatin1(c.name), c.value));
  for (const Case& c : cases) {
    // The default "DEF" would show up if a value that exists were taken for missing. An empty
    // binary value must give an empty text instead.
    QString got = RegRead(RegCurrentUser, kKey, QString::fromLatin1(c.name), QString(), QStringLiteral("DEF"));
    if (QByteArray(c.name) == "binary big") {
      // The table has no text for this case, so it is checked by shape: 600 numbers have 599
      // commas between them, which shows that long data isn't cut off.
      EXPECT_EQ(got.count(u','), 599);
      EXPECT_TRUE(got.startsWith(QStringLiteral("0,1,2,0,1,2")));
    } else {
      EXPECT_EQ(got, c.text) << c.name;
    }
  }
  // A missing value, a missing key and an invalid root all give the caller's default.
  EXPECT_EQ(RegRead(RegCurrentUser, kKey, QStringLiteral("missing"), QString(), QStringLiteral("DEF")), QStringLiteral("DEF"));
  EXPECT_EQ(RegRead(RegCurrentUser, QStringLiteral("No\\Such"), QStringLiteral("sz"), QString(), QStringLiteral("D")), QStringLiteral("D"));
  EXPECT_EQ(RegRead(RegNoRoot, kKey, QStringLiteral("sz"), QString(), QStringLiteral("D")), QStringLiteral("D"));
}

TEST_F(RegistryFile, TypedWritesStoreTheirBytes) {
  struct Case {
    const char* name;
    const char* data;
    int type;
    QByteArray bytes;
  };
  // In "bin odd" three kinds of comma separate the numbers, blanks around a number are ignored,
  // 300 doesn't fit a byte and "x" is no number, so both give 0, and 2.5 gives 2. For a
  // multi-string each CRLF becomes a zero and one more zero is added at the end, so a text without
  // a last CRLF ends in a single zero.
  const std::vector<Case> cases = {
      {"bin", "1,2,255", RegTypeBinary, Bytes({1, 2, 255})},
      {"bin odd", "1、2，300,x, 7 ,2.5", RegTypeBinary, Bytes({1, 2, 0, 0, 7, 2})},
      {"bin empty", "", RegTypeBinary, QByteArray()},
      {"dw", "100", RegTypeDword, Bytes({100, 0, 0, 0})},
      {"dw half", "2.5", RegTypeDword, Bytes({2, 0, 0, 0})},
      {"dw negative", "-1", RegTypeDword, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"dw text", "abc", RegTypeDword, Bytes({0, 0, 0, 0})},
      {"multi", "a\r\nb\r\n", RegTypeMultiString, Bytes({'a', 0, 'b', 0, 0})},
      {"multi open", "a\r\nb", RegTypeMultiString, Bytes({'a', 0, 'b', 0})},
      {"expand", "%X%", RegTypeExpandString, Bytes({'%', 'X', '%', 0})},
      {"sz", "x\r\ny", RegTypeString, Bytes({'x', '\r', '\n', 'y', 0})},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RegWriteTyped(RegCurrentUser, kKey, QString::fromLatin1(c.name), QString::fromUtf8(c.data), c.type))
        << c.name;
    RegValueData v;
    // Reads through a separate store, so the bytes compared are those that reached the file.
    ASSERT_TRUE(RegistryStore(path).ReadValue(RegCurrentUser, kKey, QString::fromLatin1(c.name), v));
    EXPECT_EQ(v.Type, quint32(c.type)) << c.name;
    EXPECT_EQ(v.Data, c.bytes) << c.name;
  }
  ASSERT_TRUE(RegWriteString(RegCurrentUser, kKey, QString(), QStringLiteral("既定")));
  EXPECT_EQ(RegRead(RegCurrentUser, kKey, QString(), QString(), QString()), QStringLiteral("既定"));
  // Written as -1 and read as 4294967295: a dword is taken as signed when written and as unsigned
  // when read.
  EXPECT_EQ(RegRead(RegCurrentUser, kKey, QStringLiteral("dw negative"), QString(), QString()), QStringLiteral("4294967295"));
  EXPECT_EQ(RegRead(RegCurrentUser, kKey, QStringLiteral("multi"), QString(), QString()), QStringLiteral("a\r\nb\r\n"));
}

TEST_F(RegistryFile, WritesThatStoreNothingFail) {
  // outside the signed 32-bit range: no value, no key, and the answer says so
  EXPECT_FALSE(RegWriteTyped(RegCurrentUser, QStringLiteral("New\\Key"), QStringLiteral("n"), QStringLiteral("2147483648"), RegTypeDword));
  EXPECT_FALSE(RegWriteTyped(RegCurrentUser, QStringLiteral("New\\Key"), QStringLiteral("n"), QStringLiteral("-2147483649"), RegTypeDword));
  // The range is checked before anything is created, so a refused number leaves no empty key
  // behind.
  EXPECT_FALSE(UserRegistry().KeyExists(RegCurrentUser, QStringLiteral("New")));
  // The lowest signed 32-bit number is still accepted; one less was refused above.
  EXPECT_TRUE(RegWriteTyped(RegCurrentUser, QStringLiteral("New\\Key"), QStringLiteral("n"), QStringLiteral("-2147483648"), RegTypeDword));
  EXPECT_FALSE(RegWriteString(RegNoRoot, kKey, QStringLiteral("a"), QStringLiteral("b")));
  // The file is replaced after a write that succeeded, so the routine must notice the change and
  // refuse, not save what it remembers over it.
  PutFile(path, "garbage");
  EXPECT_FALSE(RegWriteString(RegCurrentUser, kKey, QStringLiteral("a"), QStringLiteral("b")));
  EXPECT_EQ(FileBytes(path), QByteArray("garbage"));
}

TEST_F(RegistryFile, ListingKeysAndValues) {
  ASSERT_TRUE(RegWriteString(RegCurrentUser, QStringLiteral("L\\only default"), QString(), QStringLiteral("x")));
  // The default value has an empty name in the store, and this routine shows it under this label
  // instead.
  EXPECT_EQ(RegValueNames(RegCurrentUser, QStringLiteral("L\\only default")), QStringList{QStringLiteral("(既定)")});
  ASSERT_TRUE(RegWriteString(RegCurrentUser, QStringLiteral("L\\b"), QStringLiteral("v2"), QStringLiteral("x")));
  ASSERT_TRUE(RegWriteString(RegCurrentUser, QStringLiteral("L\\b"), QStringLiteral("v1"), QStringLiteral("x")));
  // Values are listed in the order of creation, while the sub-keys below come sorted: "b" was
  // created after "only default" but is listed first.
  EXPECT_EQ(RegValueNames(RegCurrentUser, QStringLiteral("L\\b")), (QStringList{"v2", "v1"}));
  EXPECT_EQ(RegSubKeyNames(RegCurrentUser, QStringLiteral("L\\")), (QStringList{"b", "only default"}));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  EXPECT_TRUE(RegValueNames(RegCurrentUser, QStringLiteral("L\\none")).isEmpty());
  // A missing key gives an empty list and sets error 32, so the number tells it apart from a key
  // that has nothing in it.
  EXPECT_EQ(KIV().LastErrorNumber, 32);
  // Cleared so that the next check proves the sub-key routine sets the error as well.
  KIV().LastErrorNumber = 0;
  EXPECT_TRUE(RegSubKeyNames(RegCurrentUser, QStringLiteral("L\\none")).isEmpty());
  EXPECT_EQ(KIV().LastErrorNumber, 32);
}
