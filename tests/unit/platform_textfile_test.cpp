/*
 * Checks how program text and raw bytes get from disk into the engine and back. The fixture gives
 * each test a temporary folder and writes input with plain QFile, so the functions under test are
 * compared with bytes they did not produce. Text passes through an encoding choice and a line-end
 * conversion, while byte reads and atomic writes must leave content untouched. The last test sends
 * a name holding a NUL through the file, INI and folder functions, with Qt's message handler
 * swapped so that warnings can be counted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "engine/helpers.h"
#include "functions/listings.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/textfile.h"

using namespace kiv;

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

class ProgramFiles : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
  // The QFile closes as it goes out of scope, so the bytes are flushed before the caller uses the
  // returned path.
  QString Put(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return Path(name);
  }
  // A file that cannot be opened gives a marker text, so a missing file is never mistaken for an
  // empty one.
  QByteArray Contents(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
};

}  // namespace

TEST(LineEnds, EveryKindBecomesCrlf) {
  // CR LF counts as one break, but LF CR does not: the "\n\r\r" after d is three breaks and
  // becomes three CR LF pairs.
  EXPECT_EQ(ToCrlfLineEnds(U(u"a\rb\nc\r\nd\n\r\re")), U(u"a\r\nb\r\nc\r\nd\r\n\r\n\r\ne"));
  EXPECT_EQ(ToCrlfLineEnds(U(u"\n")), U(u"\r\n"));
  EXPECT_EQ(ToCrlfLineEnds(U(u"x\r")), U(u"x\r\n"));
  EXPECT_EQ(ToCrlfLineEnds(U(u"no break")), U(u"no break"));
}

TEST(FsPath, BackslashesBecomeSlashes) {
  EXPECT_EQ(ToFsPath(U(u"C:\\data\\a.kiv")), U(u"C:/data/a.kiv"));
  EXPECT_EQ(ToFsPath(U(u"/tmp/x")), U(u"/tmp/x"));
}

TEST_F(ProgramFiles, ChoosesTheEncodingByContents) {
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"bom.kiv", QByteArray("\xEF\xBB\xBF") + U(u"表示\n「あ」").toUtf8(), U(u"表示\r\n「あ」")},
      {"bomascii.kiv", QByteArray("\xEF\xBB\xBF" "ab\r"), U(u"ab\r\n")},
      {"utf8.kiv", U(u"ボタン１を作れ\r\n終わり\r").toUtf8(), U(u"ボタン１を作れ\r\n終わり\r\n")},
      // 表 ends in the byte 0x5C and is not UTF-8.
      {"sjis.kiv", ToCp932(U(u"表示\n「ｶﾅ①」\n")), U(u"表示\r\n「ｶﾅ①」\r\n")},
      {"ascii.kiv", QByteArray("a=1\nb=2"), U(u"a=1\r\nb=2")},
      // A BOM decides for UTF-8 even when a later byte is broken.
      {"bombroken.kiv", QByteArray("\xEF\xBB\xBF" "a\xFF"), U(u"a\uFFFD")},
      {"empty.kiv", QByteArray(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    EXPECT_EQ(ReadProgramText(Put(QString::fromLatin1(c.name), c.bytes), &ok), c.text);
    EXPECT_TRUE(ok);
  }
}

TEST_F(ProgramFiles, MissingOrUnreadableFilesAreReportedAsFailures) {
  bool ok = true;
  // Callers may pass nullptr for the flag, as the last line of this test does. The flag starts as
  // true so that a function leaving it alone would fail.
  EXPECT_EQ(ReadProgramText(Path("none.kiv"), &ok), QString());
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(ReadProgramText(dir.path(), &ok), QString());  // a folder
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_TRUE(ReadFileBytes(QString(), &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadProgramText(Path("none.kiv"), nullptr), QString());
}

TEST_F(ProgramFiles, ReadsBytesUnchangedThroughBackslashPaths) {
  // The length 8 is given because the literal holds a NUL; without it the array would end before
  // "\0z".
  QByteArray raw("a\nb\r\x82\xA0\0z", 8);
  Put("raw.bin", raw);
  QString windowsStyle = Path("raw.bin").replace(u'/', u'\\');
  bool ok = false;
  EXPECT_EQ(ReadFileBytes(windowsStyle, &ok), raw);
  EXPECT_TRUE(ok);
}

TEST_F(ProgramFiles, AtomicWriteReplacesTheFile) {
  QString target = Path("out.txt");
  EXPECT_TRUE(WriteFileAtomic(target, "first"));
  EXPECT_TRUE(WriteFileAtomic(QString(target).replace(u'/', u'\\'), "second"));
  EXPECT_EQ(Contents("out.txt"), QByteArray("second"));
  // The whole folder is listed because a leftover under another name would not show in the content
  // check.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});  // no temporary left
  EXPECT_FALSE(WriteFileAtomic(Path("no/such/folder/x.txt"), "x"));
  EXPECT_FALSE(WriteFileAtomic(QString(), "x"));
}

TEST_F(ProgramFiles, FailedAtomicWriteKeepsTheOldFile) {
  QString target = Path("out.txt");
  ASSERT_TRUE(WriteFileAtomic(target, "second"));
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Only the folder loses write permission. The old file stays writable, so a write straight into
  // it would succeed and be caught below.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  bool written = WriteFileAtomic(target, "third");
  // Permissions come back before the checks, so that the temporary folder can be emptied even when
  // one of them fails.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(written);
  EXPECT_EQ(Contents("out.txt"), QByteArray("second"));
}

namespace {
// Qt's warnings while the object lives.
class WarningsSeen {
 public:
  WarningsSeen() {
    Seen().clear();
    // A handler is a plain function pointer, so the lambda can capture nothing; that is why the
    // list is static and is cleared by each new object.
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { Seen() << m; });
  }
  ~WarningsSeen() { qInstallMessageHandler(previous_); }
  static QStringList& Seen() {
    static QStringList seen;
    return seen;
  }

 private:
  QtMessageHandler previous_;
};
}  // namespace

TEST_F(ProgramFiles, NamesHoldingNulReachNoFile) {
  // The system would end the name at the NUL and reach "a": the name must fare
  // as a file that does not exist, and never be handed on.
  Put("a", "old");
  const QString nul = Path("a") + QChar(0) + u"b"_qs;
  EXPECT_TRUE(IsFileSystemName(Path("a")));
  EXPECT_FALSE(IsFileSystemName(nul));
  WarningsSeen warnings;
  bool ok = true;
  EXPECT_TRUE(ReadFileBytes(nul, &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(WriteFileAtomic(nul, "new"));
  EXPECT_EQ(Contents("a"), QByteArray("old"));
  QString value = u"kept"_qs;
  EXPECT_FALSE(IniReadString(nul, u"s"_qs, u"k"_qs, value));
  EXPECT_FALSE(IniWriteString(nul, u"s"_qs, u"k"_qs, u"v"_qs));
  EXPECT_EQ(Contents("a"), QByteArray("old"));
  QVector<FolderEntry> entries;
  // Cut at the NUL, this name would be the existing folder, so success here would mean that the
  // name had been shortened.
  EXPECT_FALSE(ReadFolderEntries(dir.path() + QChar(0), entries));
  QByteArray bytes;
  FileFault fault = FileFault::None;
  EXPECT_FALSE(ReadBinaryFile(nul, bytes, &fault));
  EXPECT_EQ(fault, FileFault::NotFound);
  EXPECT_EQ(FileAttributeBits(nul), -1);
  EXPECT_EQ(WarningsSeen::Seen(), QStringList());
}
