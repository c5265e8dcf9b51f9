// INI files: reading and writing with the profile-string rules, in code page 932.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/reghelpers.h"
#include "platform/codepage.h"
#include "platform/inifile.h"

using namespace kiv;

namespace {

// Each test has its own temporary folder, removed with the fixture. The file itself does not exist
// until the test writes it, so creation can be tested as well.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("settings.ini"));
  }
  void Put(const QString& text) { PutBytes(ToCp932(text)); }
  // Writes the bytes as they are, with no conversion of line ends, for contents that cannot be
  // expressed as text.
  void PutBytes(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray Bytes() {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString Text() { return FromCp932(Bytes()); }
  QString Read(const QString& section, const QString& key) {
    QString v = QStringLiteral("<none>");
    IniReadString(path, section, key, v);
    return v;
  }
  QTemporaryDir dir;
  QString path;
};

}  // namespace

TEST_F(IniFile, ReadingFollowsTheProfileRules) {
  // Blanks around keys and values are dropped. A matching pair of quotes is removed and the blanks
  // inside are kept, but a single quote stays. Of two equal keys the first wins, and so does the
  // first of two equal sections, which hides "later". Section and key names ignore case, and text
  // behind the closing bracket is ignored.
  Put(QStringLiteral("top=before any section\r\n"
                     "[画面]\r\n"
                     "  幅 =  640  \r\n"
                     "; 高さ=1\r\n"
                     "題=\"  引用  \"\r\n"
                     "片=' a '\r\n"
                     "半=\"x\r\n"
                     "空=\r\n"
                     "幅=second\r\n"
                     "行だけ\r\n"
                     " [ Other ] trailing\r\n"
                     "k=other\r\n"
                     "[画面]\r\n"
                     "later=only in the second copy\r\n"));
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"画面", "幅", "640"},          {"画面", "題", "  引用  "},   {"画面", "片", " a "},
      {"画面", "半", "\"x"},         {"画面", "空", ""},           {"画面", "高さ", "<none>"},
      {"画面", "; 高さ", "<none>"},  {"画面", "行だけ", "<none>"}, {"OTHER", "K", "other"},
      {"画面", "later", "<none>"},   {"画面", "top", "<none>"},    {"", "top", "<none>"},
      {"ない", "幅", "<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.value))
        << c.section << "/" << c.key;
  // The line 高さ=1 is a comment, so the default is returned and not 1.
  EXPECT_EQ(ReadIniString(QStringLiteral("画面"), QStringLiteral("高さ"), path, QStringLiteral("100")), QStringLiteral("100"));
  EXPECT_EQ(ReadIniString(QStringLiteral("画面"), QStringLiteral("幅"), path, QStringLiteral("100")), QStringLiteral("640"));
  EXPECT_EQ(ReadIniString(QStringLiteral("a"), QStringLiteral("b"), dir.filePath(QStringLiteral("none.ini")), QStringLiteral("d")),
            QStringLiteral("d"));
}

TEST_F(IniFile, LongValuesAndBackslashPaths) {
  // The second byte of 表 in code page 932 is the same as a backslash, so code that treats
  // backslashes byte by byte would damage this value.
  QString big(3000, u'表');  // 6000 bytes of code page 932
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("s"), QStringLiteral("k"), big));
  QString winPath = path;
  // The same file must be found when its path is written with backslashes.
  winPath.replace(u'/', u'\\');
  EXPECT_EQ(ReadIniString(QStringLiteral("s"), QStringLiteral("k"), winPath, QString()), big);
  EXPECT_EQ(Bytes(), "[s]\r\nk=" + ToCp932(big) + "\r\n");
}

TEST_F(IniFile, WritingCreatesReplacesAndInserts) {
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("一般"), QStringLiteral("音"), QStringLiteral("1")));
  EXPECT_EQ(Bytes(), ToCp932(QStringLiteral("[一般]\r\n音=1\r\n")));
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("二"), QStringLiteral("a"), QStringLiteral("x")));
  // Section 一般 is no longer the last one: the new key has to go in before [二], not at the end of
  // the file. The following write replaces 音 where it stands.
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("一般"), QStringLiteral("色"), QStringLiteral("赤")));
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("一般"), QStringLiteral("音"), QStringLiteral("0")));
  EXPECT_EQ(Text(), QStringLiteral("[一般]\r\n音=0\r\n色=赤\r\n[二]\r\na=x\r\n"));
}

TEST_F(IniFile, WritingLeavesOtherLinesAlone) {
  // LF line ends, comments, blank lines, a byte that is no character, odd spacing
  PutBytes(QByteArray("; head\n[A]\n  Key = old \nother = \x81\x7f kept\n\n[B]\nz=1\n"));
  // Found in spite of the different case. The whole line is replaced, so the indentation and the
  // old spelling go, while the section header stays [A].
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("a"), QStringLiteral("KEY"), QStringLiteral("new")));
  // A new key goes behind the last line with text in its section, so the blank line before [B]
  // still separates the two.
  ASSERT_TRUE(IniWriteString(path, QStringLiteral("A"), QStringLiteral("added"), QStringLiteral("2")));
  // All line ends become CR LF. The bytes 81 7F come through unchanged, which shows that untouched
  // lines are not decoded and encoded again.
  EXPECT_EQ(Bytes(), QByteArray("; head\r\n[A]\r\nKEY=new\r\nother = \x81\x7f kept\r\nadded=2\r\n\r\n[B]\r\nz=1\r\n"));
}

TEST_F(IniFile, DeletingKeysAndSections) {
  Put(QStringLiteral("[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n[C]\r\nx=4\r\n"));
  EXPECT_TRUE(IniDeleteKey(path, QStringLiteral("a"), QStringLiteral("K")));
  EXPECT_TRUE(IniDeleteSection(path, QStringLiteral("b")));
  EXPECT_EQ(Text(), QStringLiteral("[A]\r\nj=2\r\n[C]\r\nx=4\r\n"));
  // Deleting something that is not there counts as success and leaves the file as it is.
  EXPECT_TRUE(IniDeleteKey(path, QStringLiteral("A"), QStringLiteral("none")));
  EXPECT_TRUE(IniDeleteSection(path, QStringLiteral("none")));
  EXPECT_TRUE(IniDeleteSection(path, QStringLiteral("C")));
  EXPECT_EQ(Text(), QStringLiteral("[A]\r\nj=2\r\n"));
  const QString missing = dir.filePath(QStringLiteral("missing.ini"));
  // The same holds for a missing file, which must not be created by the attempt.
  EXPECT_TRUE(IniDeleteKey(missing, QStringLiteral("A"), QStringLiteral("k")));
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IniFile, FailedWritesSayFalse) {
  // Missing folders are not created on the way.
  EXPECT_FALSE(IniWriteString(dir.filePath(QStringLiteral("no/such/folder.ini")), QStringLiteral("s"), QStringLiteral("k"),
                              QStringLiteral("v")));
  // The path of a folder cannot be opened as a file, so writing and reading both fail, and a
  // failed read leaves the caller's value alone.
  EXPECT_FALSE(IniWriteString(dir.path(), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
  QString v = QStringLiteral("kept");
  EXPECT_FALSE(IniReadString(dir.path(), QStringLiteral("s"), QStringLiteral("k"), v));
  EXPECT_EQ(v, QStringLiteral("kept"));
}

// Two processes writing keys of one file at the same time keep every key.
TEST_F(IniFile, TwoProcessesWritingAtOnceKeepEveryKey) {
  constexpr int kEach = 200;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // Each child gets a copy of the fixture and so works on the same path. The two share no
    // memory, so only the file operations themselves can keep their writes apart.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      bool ok = true;
      // The call stands before && ok, so each key is written even after a failure, while one
      // failure is enough to make the result false. Both children use the sections s0 to s2 and
      // thus change the same parts of the file; the child number in the key keeps their keys
      // distinct.
      for (int i = 0; i < kEach; ++i)
        ok = IniWriteString(path, QStringLiteral("s%1").arg(i % 3), QStringLiteral("p%1_%2").arg(c).arg(i),
                            QStringLiteral("v")) && ok;
      // Leaves without running destructors; a normal end could remove the temporary folder while
      // the parent and the other child still use it.
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    // Both children must have ended before the keys are counted below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int found = 0;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kEach; ++i) {
      QString value;
      // The bool result counts as 0 or 1. A write based on an outdated copy of the file would drop
      // the other process's key and leave the sum below 400.
      found += IniReadString(path, QStringLiteral("s%1").arg(i % 3), QStringLiteral("p%1_%2").arg(c).arg(i), value);
    }
  EXPECT_EQ(found, 2 * kEach);
}
