// Packed executables (the block behind the engine's image) and compiled program files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "engine/engine.h"
#include "engine/program_files.h"
#include "engine/program_formats.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "program_fixtures.h"

using namespace kiv;

namespace {

using fixtures::ElfHeaderOnly;

// ASSERT_TRUE only returns from this helper, so after a failed open the calling test goes on with
// the file missing.
void PutFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Because 7 and 256 share no factor, any 256 bytes in a row hold every byte value. With seed 1 the
// bytes start 1, 8, 15, and index 73 gives 512 % 256 = 0. Different seeds keep two files from
// looking alike.
QByteArray Pattern(int size, int seed) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = char((i * 7 + seed) % 256);  // zero bytes included
  return b;
}

// Builds the line expected on standard output when a message box is shown without a display; the
// title is fixed, as every extraction message uses it.
QString Message(const char* text) {
  return HeadlessLine(QStringLiteral("ファイルを展開中"), QString::fromUtf8(text)) + u'\n';
}
QString Corrupt() { return Message("添付されたファイルの展開に失敗しました。\r実行可能ファイルのデータが壊れています。"); }

// A private temporary folder and a folder for the executable; TMPDIR points
// into the first while a test runs.
class Packed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The old value is saved before the variable is changed, because TearDown has to put it back
    // for the other tests in this process.
    savedTmp = qgetenv("TMPDIR");
    QDir(root.path()).mkpath(QStringLiteral("tmp"));
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    qputenv("TMPDIR", (root.path() + QStringLiteral("/tmp")).toLocal8Bit());
    qputenv("KIVARO_ANSWERS", "");
    // The answer list is read again after the variable changes; setting the variable alone would
    // leave answers from an earlier test in use.
    ReloadAnswers();
    exe = root.path() + QStringLiteral("/bin/prog");
    // The engine is one object shared by all tests, so a folder or file list from an earlier test
    // has to be dropped first.
    KIV().MaterialFolder.clear();
    KIV().ExtractedFiles.reset();
  }
  void TearDown() override {
    qputenv("TMPDIR", savedTmp);
    KIV().MaterialFolder.clear();
    KIV().ExtractedFiles.reset();
  }
  QStringList Entries(const QString& sub) const { return QDir(root.path() + sub).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
  // Extracts `exe`, returning what was printed.
  QString Extract(QString& result) {
    // Standard output is captured only around the extraction, so the returned text holds its
    // messages and nothing else.
    testing::internal::CaptureStdout();
    result = ExtractWithProgress(exe);
    return QString::fromStdString(testing::internal::GetCapturedStdout());
  }

  QTemporaryDir root;
  QByteArray savedTmp;
  QString exe;
};

}  // namespace

TEST(PackedFormat, ImageEndOfElfFiles) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/e");
  PutFile(path, ElfHeaderOnly() + QByteArray("INFO:rest"));
  // The header is 64 bytes long and names no segments or sections, so the image ends at 64, where
  // "INFO:" begins.
  EXPECT_EQ(OverlayOffset(path), 64);
  // this test binary is an ELF image with nothing behind it
  EXPECT_EQ(OverlayOffset(QStringLiteral("/proc/self/exe")), QFileInfo(QStringLiteral("/proc/self/exe")).size());
  QByteArray cut = ElfHeaderOnly();
  // The table would start at 200 and hold one entry of 64 bytes, ending at 264 in a file of 64
  // bytes. Such a header gives 0, the same answer as for a file that is no ELF image or is
  // missing.
  cut[40] = char(200);  // e_shoff: a section table beyond the end of the file
  cut[58] = 64;
  cut[60] = 1;
  PutFile(path, cut);
  EXPECT_EQ(OverlayOffset(path), 0);
  PutFile(path, QByteArray("MZ not an ELF image at all, but long enough to read a header from it.."));
  EXPECT_EQ(OverlayOffset(path), 0);
  EXPECT_EQ(OverlayOffset(dir.path() + QStringLiteral("/missing")), 0);
}

TEST(PackedFormat, IndexIsEncodedAndFillersAlign) {
  // An index entry is a name, a comma and the size in bytes; the character with code 4 separates
  // entries.
  const QString index = QStringLiteral("data.kiv,12") + QChar(4) + QStringLiteral("絵.png,3");
  const QByteArray stored = ScrambleIndex(index);
  EXPECT_FALSE(stored.contains("data.kiv"));
  EXPECT_FALSE(stored.contains(ToCp932(QStringLiteral("絵"))));
  QString back;
  ASSERT_TRUE(UnscrambleIndex(stored, back));
  EXPECT_EQ(back, index);
  // The stored form consists of hex pairs, so three characters cannot be split up, and "zz" has
  // the right length but no hex digits.
  EXPECT_FALSE(UnscrambleIndex("ABC", back));  // odd
  EXPECT_FALSE(UnscrambleIndex("zz", back));
  EXPECT_THROW(HexPairsToText(QStringLiteral("4G")), EngineFailure);
  EXPECT_EQ(HexPairsToText(QStringLiteral("41ff")), QStringLiteral("A") + QChar(0xFF));

  // the names "a" and "ab" give stored index lengths of 2 and 0 modulo 4
  for (const char* name : {"a", "ab"}) {
    // The sizes leave remainders 0, 1 and 3 modulo 4, to show how many fillers follow each kind of
    // file.
    const QByteArray first = Pattern(1000, 1), second = Pattern(1001, 2), third("end");
    const QByteArray block = PackedBlock({{QString::fromLatin1(name), first}, {QStringLiteral("b"), second},
                                          {QStringLiteral("c"), third}});
    ASSERT_TRUE(block.startsWith("INFO:"));
    // The index length is stored in four bytes after "INFO:", lowest byte first. The casts to
    // quint8 keep bytes above 127 from turning negative.
    const qint64 L = quint8(block[5]) | quint8(block[6]) << 8 | quint8(block[7]) << 16 | quint8(block[8]) << 24;
    // The 9 covers the marker and the length. With L = 30 there is 1 filler and the first file
    // starts at 40; with L = 32 there are 3 and it starts at 44. The start is always a multiple of
    // 4.
    const qint64 firstAt = 9 + L + (3 - L % 4);
    EXPECT_EQ(block.mid(firstAt, 1000), first) << name;
    // A file is followed by 4 - size % 4 fillers, so one already aligned still gets four: 1000
    // takes 4, 1001 takes 3 and the 3-byte file takes 1. A reader that skipped none after an
    // aligned file would lose its place.
    EXPECT_EQ(block.mid(firstAt + 1000 + 4, 1001), second) << name;
    EXPECT_EQ(block.mid(firstAt + 1000 + 4 + 1001 + 3, 3), third) << name;
    EXPECT_EQ(block.size(), firstAt + 1004 + 1004 + 4) << name;
  }
}

TEST(PackedFormat, ExtractedNamesAreCutAndChecked) {
  const std::pair<const char*, const char*> cases[] = {
      {"pic.png", "pic.png"}, {"sub\\pic.bmp", "pic.bmp"}, {"../x", "x"}, {"a/b\\c", "c"},
      {"a/..", ""}, {"..", ""}, {"bad..name", ""}, {"dir/", ""}, {"", ""},
  };
  // The name is first cut after its last slash or backslash, then refused if ".." remains anywhere
  // in it. So "../x" becomes "x", while "a/.." and "bad..name" give an empty name, which means
  // that the file is not written.
  for (const auto& [stored, name] : cases)
    EXPECT_EQ(ExtractedName(QString::fromUtf8(stored)), QString::fromUtf8(name)) << stored;
  // A NUL would end the name early in system calls, so the whole name is refused.
  EXPECT_EQ(ExtractedName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QString());
}

TEST_F(Packed, ExtractsIntoAPrivateFolderAndRemovesIt) {
  const QByteArray program = ToCp932(QStringLiteral("「素材」を表示\r\n"));
  const QByteArray picture = Pattern(1001, 3), library = Pattern(1000, 5);
  // The lead-in bytes show that the block is searched for behind the image and need not start
  // right at its end. The entries mix plain names, names with folders, a refused name and an empty
  // file.
  PutFile(exe, ElfHeaderOnly() + QByteArray("lead-in bytes") +
                   PackedBlock({{QStringLiteral("data.kiv"), program},
                                {QStringLiteral("pic.png"), picture},
                                {QStringLiteral("../x"), QByteArray("outside?")},
                                {QStringLiteral("sub\\pic2.bmp"), picture.left(7)},
                                {QStringLiteral("a/.."), QByteArray("no")},
                                {QStringLiteral("lib.so"), library},
                                {QStringLiteral("empty.txt"), QByteArray()}}));
  KIVEngine& e = KIV();
  // A title of its own makes it visible that the extraction, which shows messages under another
  // title, puts the old one back.
  e.AppTitle = QStringLiteral("前の題");
  QString result;
  const QString printed = Extract(result);
  // One refused name is reported and skipped; the files after it are still written, as lib.so and
  // empty.txt show.
  EXPECT_EQ(printed, Message("「a/..」が展開できませんでした。"));
  EXPECT_EQ(e.AppTitle, QStringLiteral("前の題"));

  const QString folder = e.MaterialFolder;
  ASSERT_TRUE(folder.startsWith(root.path() + QStringLiteral("/tmp/t"))) << folder.toStdString();
  ASSERT_TRUE(folder.endsWith(u'/'));
  // The result is the path of the first file written, which is the program to run.
  EXPECT_EQ(result, folder + QStringLiteral("data.kiv"));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
  // Only the owner may enter the folder, since the unpacked program and its libraries are run from
  // there.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(e.ExtractedFiles.has_value());
  // The list keeps the block's order, holds the names after cutting and leaves out the refused
  // one. Removal goes by this list, so it has to match what is on disk.
  EXPECT_EQ(*e.ExtractedFiles, (QStringList{QStringLiteral("data.kiv"), QStringLiteral("pic.png"), QStringLiteral("x"),
                                             QStringLiteral("pic2.bmp"), QStringLiteral("lib.so"),
                                             QStringLiteral("empty.txt")}));
  EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("data.kiv"), nullptr), program);
  EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("pic.png"), nullptr), picture);
  EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("x"), nullptr), QByteArray("outside?"));
  EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("lib.so"), nullptr), library);
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("empty.txt")));
  // nothing beside the executable, nothing else in the temporary folder
  EXPECT_EQ(Entries(QStringLiteral("/bin")), QStringList{QStringLiteral("prog")});
  EXPECT_EQ(Entries(QStringLiteral("/tmp")).size(), 1);
  EXPECT_EQ(Entries(QStringLiteral("")), (QStringList{QStringLiteral("bin"), QStringLiteral("tmp")}));

  RemoveExtractedFiles();
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(Entries(QStringLiteral("/tmp")).isEmpty());
}

TEST_F(Packed, AFileOfTheProgramKeepsTheFolderAndRunsGetFoldersOfTheirOwn) {
  PutFile(exe, ElfHeaderOnly() + PackedBlock({{QStringLiteral("data.kiv"), QByteArray("x")}}));
  QString first, second;
  Extract(first);
  const QString folder = KIV().MaterialFolder;
  // This file is not in the list of extracted files, so removal must leave it, and with it the
  // folder.
  PutFile(folder + QStringLiteral("mine.txt"), "kept");
  Extract(second);
  EXPECT_NE(KIV().MaterialFolder, folder);
  // Removes the second folder, because the engine remembers only the latest extraction. The next
  // two lines set its state back to the first one, so that its removal can be tried as well.
  RemoveExtractedFiles();
  KIV().MaterialFolder = folder;
  KIV().ExtractedFiles = QStringList{QStringLiteral("data.kiv")};
  RemoveExtractedFiles();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("mine.txt")});
  EXPECT_EQ(Entries(QStringLiteral("/tmp")).size(), 1);
}

TEST_F(Packed, MalformedBlocksAreReportedAndStopTheExtraction) {
  QByteArray lengthTooLong("INFO:");
  lengthTooLong += QByteArray("\xE8\x03\x00\x00", 4) + QByteArray("ABCD");  // 1000 index bytes promised
  // Here the length of 4 is right and only the content is wrong, so the failure comes from
  // decoding, not from the length check.
  QByteArray notHex("INFO:");
  notHex += QByteArray("\x04\x00\x00\x00", 4) + QByteArray("zzzz");
  QByteArray cutFile = PackedBlock({{QStringLiteral("data.kiv"), QByteArray("ok")}, {QStringLiteral("big"), Pattern(100, 1)}});
  // The 100 bytes of "big" and their 4 fillers come last, so cutting 60 leaves 44 of them. The
  // first file is whole and is written before the fault is met.
  cutFile.chop(60);
  QByteArray badSize("INFO:");
  const QByteArray index = ScrambleIndex(QStringLiteral("data.kiv,-4"));
  // The index is short enough for its length to fit one byte, so the other three are zero. The
  // fillers are right too, which leaves the size -4 as the only fault.
  badSize += QByteArray(1, char(index.size())) + QByteArray(3, '\0') + index + QByteArray(3 - index.size() % 4, '\0');
  const struct {
    const char* what;
    QByteArray block;
    QStringList written;
  } cases[] = {
      {"no block", QByteArray(), {}},
      {"index longer than the file", lengthTooLong, {}},
      {"index not encoded", notHex, {}},
      {"file longer than the rest", cutFile, {QStringLiteral("data.kiv")}},
      {"negative size", badSize, {}},
  };
  for (const auto& c : cases) {
    PutFile(exe, ElfHeaderOnly() + c.block);
    QString result;
    EXPECT_EQ(Extract(result), Corrupt()) << c.what;
    // Once an image has been found the list exists, even if it is empty; it stays unset only when
    // there is no image to search.
    ASSERT_TRUE(KIV().ExtractedFiles.has_value()) << c.what;
    EXPECT_EQ(*KIV().ExtractedFiles, c.written) << c.what;
    // With nothing written the result is the bare folder; otherwise it is the first file, even
    // though the extraction failed later.
    EXPECT_EQ(result, KIV().MaterialFolder + (c.written.isEmpty() ? QString() : c.written[0])) << c.what;
    // Each round makes a folder of its own, so it is removed here; the check after the loop counts
    // on an empty temporary folder.
    RemoveExtractedFiles();
  }
  EXPECT_TRUE(Entries(QStringLiteral("/tmp")).isEmpty());

  // not an executable image: nothing is searched and no list is made
  PutFile(exe, QByteArray("#!/bin/sh\n") + PackedBlock({{QStringLiteral("data.kiv"), QByteArray("x")}}));
  QString result;
  EXPECT_EQ(Extract(result), Message("添付されたファイルの展開に失敗しました。\rサイズの取得に失敗しました。"));
  EXPECT_FALSE(KIV().ExtractedFiles.has_value());
  RemoveExtractedFiles();
  EXPECT_TRUE(Entries(QStringLiteral("/tmp")).isEmpty());
}

// ------------------------------------------------------------------ compiled programs

TEST(CompiledProgram, TextComesBackLineByLine) {
  // Covers text with and without a final line end, control characters, a NUL, characters that
  // CP932 lacks, and empty text. All of it must come back unchanged.
  const QString cases[] = {
      QStringLiteral("手順は　挨拶\r\n　「こんにちは」を表示\r\n終わり\r\n"),
      QStringLiteral("もし　Ａが３ならば\r\nそれを表示\r\nもし終わり"),
      QStringLiteral("tab\there") + QChar(1) + QChar(0x1E) + QChar(0x1F) + QStringLiteral("@") + QChar(0),
      QStringLiteral("絵文字😀と ① と \\ と ～"),
      QString(),
      QStringLiteral("\r\n\r\n"),
  };
  for (const QString& text : cases) {
    const QByteArray compiled = EncodeCompiledProgram(text);
    EXPECT_EQ(DecodeCompiledProgram(compiled), text) << text.toStdString();
  }
  // Line ends are the one thing not kept as written: a lone LF or CR comes back as CR LF.
  EXPECT_EQ(DecodeCompiledProgram(EncodeCompiledProgram(QStringLiteral("a\nb\rc"))), QStringLiteral("a\r\nb\r\nc"));
  const QByteArray compiled = EncodeCompiledProgram(QStringLiteral("「こんにちは」を表示"));
  EXPECT_FALSE(compiled.contains(ToCp932(QStringLiteral("こんにちは"))));
  const QByteArray bytes = Pattern(300, 9);
  // The transformation is its own inverse, so the same function serves for writing and reading.
  // The next check rules out one that changes nothing.
  EXPECT_EQ(TransformCompiledBytes(TransformCompiledBytes(bytes)), bytes);
  EXPECT_NE(TransformCompiledBytes(bytes), bytes);
}

TEST(CompiledProgram, ReadingSetsTheMaterialFolderAndReportsAMissingFile) {
  QTemporaryDir dir;
  KIVEngine& e = KIV();
  const QString path = dir.path() + QStringLiteral("/p.kvx");
  PutFile(path, EncodeCompiledProgram(QStringLiteral("「一」を表示")));
  e.MaterialFolder.clear();
  EXPECT_EQ(ReadCompiledProgram(path), QStringLiteral("「一」を表示"));
  EXPECT_EQ(e.MaterialFolder, dir.path() + u'/');
  // A folder that is already set wins, so a program unpacked from an executable goes on finding
  // its materials where they were extracted.
  e.MaterialFolder = QStringLiteral("/packed/");
  EXPECT_EQ(ReadCompiledProgram(path), QStringLiteral("「一」を表示"));
  EXPECT_EQ(e.MaterialFolder, QStringLiteral("/packed/"));
  EXPECT_EQ(ReadFileBytes(path, nullptr), EncodeCompiledProgram(QStringLiteral("「一」を表示")));

  const int savedMode = e.ErrorMode;
  // In this mode the error is recorded and the call returns, so the number and text can be read
  // from the engine afterwards.
  e.ErrorMode = 2;
  e.MaterialFolder.clear();
  EXPECT_EQ(ReadCompiledProgram(QStringLiteral("missing.kvx")), QString());
  EXPECT_EQ(e.MaterialFolder, QString());  // a bare name has no folder
  EXPECT_EQ(e.LastErrorNumber, 201);
  EXPECT_EQ(e.LastErrorText, QStringLiteral("missing.kvxが見つかりません。"));
  e.ErrorMode = savedMode;
}

TEST(CompiledProgram, RunsLikeItsText) {
  const QString source = QStringLiteral(KIVARO_TESTS_DIR "/programs/proc.kiv");
  bool ok = false;
  const QString text = ReadProgramText(source, &ok);
  ASSERT_TRUE(ok) << source.toStdString();
  QTemporaryDir dir;
  const QString kiv = dir.path() + QStringLiteral("/proc.kiv"), kvx = dir.path() + QStringLiteral("/proc.kvx");
  // Both forms lie in the same folder under the same base name, so a difference in output can only
  // come from the file format.
  PutFile(kiv, ReadFileBytes(source, nullptr));
  PutFile(kvx, EncodeCompiledProgram(text));
  const QString savedFolder = QDir::currentPath();
  KIVEngine& e = KIV();
  const QString savedMaterial = e.MaterialFolder;
  // Runs one file and returns what it printed. Both runs share the engine, so the compiled one
  // also starts from whatever the first left behind.
  auto run = [&](const QString& path) {
    testing::internal::CaptureStdout();
    e.RunFile(path, 0, false);
    return testing::internal::GetCapturedStdout();
  };
  const std::string fromText = run(kiv);
  const std::string fromCompiled = run(kvx);
  // The current folder and the material folder belong to the whole process, so both are put back
  // for the tests that follow.
  QDir::setCurrent(savedFolder);
  e.MaterialFolder = savedMaterial;
  // Dropping the last three characters turns "proc.kiv" into "proc.", to which "expected" is
  // added.
  const QByteArray expected = ReadFileBytes(source.left(source.size() - 3) + QStringLiteral("expected"), nullptr);
  EXPECT_EQ(fromText, expected.toStdString());
  EXPECT_EQ(fromCompiled, fromText);
}
