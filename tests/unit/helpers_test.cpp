// Whole-file reading, paths, attributes, folders, colours and key strokes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <QTemporaryDir>

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/folders.h"
#include "engine/helpers.h"
#include "commands/sendkeys.h"
#include "platform/vkeys.h"
#include "platform/codepage.h"

using namespace kiv;

namespace {

// The ASSERT ends only this helper: if the file cannot be opened, the calling test carries on
// without it. Truncate replaces older contents, and the bytes are on disk when the call returns,
// because QFile closes in its destructor.
void PutFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The error mode belongs to the one engine all tests share, so it is kept here and put back.
// LastErrorNumber starts at 0 so that a test sees only errors it caused itself.
class EngineQuiet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    keptErrorMode = KIV().ErrorMode;
    KIV().ErrorMode = 2;  // record errors without showing them
    KIV().LastErrorNumber = 0;
  }
  void TearDown() override { KIV().ErrorMode = keptErrorMode; }
  QTemporaryDir dir;
  int keptErrorMode = 0;
};

}  // namespace

// ------------------------------------------------------------------ names and paths

TEST(FileNames, FileNameOfAndCutAtNul) {
  // Both kinds of slash separate names, even mixed in one path, whatever the platform. A path that
  // ends in a separator has an empty file name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a/b.txt", "b.txt"}, {"C:\\dir\\", ""}, {"name.txt", "name.txt"}, {"", ""},
      {"/home/u/x.kiv", "x.kiv"}, {"a/b\\c", "c"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(FileNameOf(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
  EXPECT_EQ(CutAtNul(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
  EXPECT_EQ(CutAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
  // A text that starts with NUL is cut down to nothing, not left whole.
  EXPECT_EQ(CutAtNul(QString(QChar(0))), QString());
}

// The base is a folder ending in its separator, and the result uses the separator of the inputs.
// Each base folder that is not shared costs one "..": from /a/b/c/ to /a/x only /a/ is shared, so
// leaving c and b gives ../../x.
TEST(FileNames, RelativePaths) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"C:\\a\\b\\", "C:\\a\\c\\d.txt", "..\\c\\d.txt"},
      {"C:\\a\\", "C:\\a\\x.txt", "x.txt"},
      {"C:\\a\\", "C:\\a\\c\\d.txt", "c\\d.txt"},
      {"/home/u/a/b/", "/home/u/a/c/d.txt", "../c/d.txt"},
      {"/home/u/", "/home/u/x.kiv", "x.kiv"},
      {"/a/b/c/", "/a/x", "../../x"},
      {"/a/b/", "/a/b/", ""},
      // the common text ends inside a name: only whole names count
      {"C:\\data\\", "C:\\data2\\f.txt", "..\\data2\\f.txt"},
      {"/srv/app/", "/srv/apple/f", "../apple/f"},
      {"/x/", "/y/z", "../y/z"},
  };
  for (const auto& [base, path, rel] : cases)
    EXPECT_EQ(RelativePath(QString::fromUtf8(base), QString::fromUtf8(path)), QString::fromUtf8(rel)) << base << " " << path;
}

// ------------------------------------------------------------------ whole files

TEST_F(EngineQuiet, ReadTextFileIsCodePage932WithCrlfLines) {
  const QString path = dir.filePath(QStringLiteral("t.txt"));
  // The second byte of 表, ソ and 予 in code page 932 is 5C, the code of the backslash, so reading
  // byte by byte would spoil them. The line ends are mixed on purpose: a lone LF becomes CR LF, an
  // existing CR LF is not doubled, and the lone CR at the end stays as it is.
  PutFile(path, ToCp932(QStringLiteral("表示\nソ\r\n予定\n")) + "\r");
  // Starting from a fault shows that a successful read writes None itself.
  FileFault fault = FileFault::Unreadable;
  EXPECT_EQ(ReadTextFile(path, &fault), QStringLiteral("表示\r\nソ\r\n予定\r\n\r"));
  EXPECT_EQ(fault, FileFault::None);
  QString winStyle = path;
  // Programs may write paths the Windows way; with every slash turned round, the leading one too,
  // the same file must be found.
  winStyle.replace(u'/', u'\\');
  EXPECT_EQ(ReadTextFile(winStyle), QStringLiteral("表示\r\nソ\r\n予定\r\n\r"));
  EXPECT_EQ(ReadTextFile(dir.filePath(QStringLiteral("missing.txt")), &fault), QString());
  EXPECT_EQ(fault, FileFault::NotFound);
  // A path that goes on below a plain file counts as not found, while the folder further down
  // exists but cannot be read as a file, so it is Unreadable.
  EXPECT_EQ(ReadTextFile(dir.filePath(QStringLiteral("t.txt/below")), &fault), QString());
  EXPECT_EQ(fault, FileFault::NotFound);
  EXPECT_EQ(ReadTextFile(dir.path(), &fault), QString());
  EXPECT_EQ(fault, FileFault::Unreadable);
}

TEST_F(EngineQuiet, ReadBinaryFileGivesExactlyTheBytes) {
  const QString empty = dir.filePath(QStringLiteral("empty")), bin = dir.filePath(QStringLiteral("bin"));
  PutFile(empty, QByteArray());
  // The length must be given, because the first byte is NUL and the constructor would otherwise
  // stop there with an empty array. The 0A and 0D must come back unchanged, unlike in
  // ReadTextFile.
  const QByteArray bytes("\x00\x0a\xff\x00\x0d", 5);
  PutFile(bin, bytes);
  EXPECT_TRUE(ReadBinaryFile(empty).isEmpty());
  EXPECT_EQ(ReadBinaryFile(bin), bytes);
  // The two overloads fail differently: this one throws, the one with an output array returns
  // false, empties the array and names the fault.
  EXPECT_THROW(ReadBinaryFile(dir.filePath(QStringLiteral("missing"))), EngineFailure);
  QByteArray out("stale");
  FileFault fault = FileFault::None;
  EXPECT_FALSE(ReadBinaryFile(dir.filePath(QStringLiteral("missing")), out, &fault));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(fault, FileFault::NotFound);
}

// ------------------------------------------------------------------ attributes

TEST_F(EngineQuiet, FileAttributes) {
  const QString plain = dir.filePath(QStringLiteral("plain.txt")), locked = dir.filePath(QStringLiteral("locked.txt"));
  const QString hidden = dir.filePath(QStringLiteral(".hidden")), folder = dir.filePath(QStringLiteral("folder"));
  PutFile(plain, "x");
  PutFile(locked, "x");
  PutFile(hidden, "x");
  ASSERT_TRUE(QDir().mkpath(folder));
  // Taking away the write permission is what makes a file 読み取り専用 here.
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  struct Case {
    QString path;
    const char* attribute;
    bool has;
  };
  // Some answers are not obvious: 通常ファイル holds for a folder too, アーカイブ holds for a plain file but
  // not for a folder, and a leading dot in the name makes a file hidden.
  const Case cases[] = {
      {locked, "読み取り専用", true},   {plain, "読み取り専用", false},    {locked, "読み取り専用ファイル", true},
      {plain, "通常ファイル", true},    {folder, "通常ファイル", true},    {plain, "隠しファイル", false},
      {hidden, "隠しファイル", true},   {plain, "システムファイル", false}, {plain, "アーカイブ", true},
      {folder, "アーカイブ", false},    {folder, "フォルダ", true},        {plain, "フォルダ", false},
      {hidden, "フォルダ", false},      {plain, "0", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasFileAttr(c.path, QString::fromUtf8(c.attribute)), c.has) << c.attribute << " " << c.path.toStdString();
  // An attribute that is merely absent is an ordinary answer and records no error.
  EXPECT_EQ(KIV().LastErrorNumber, 0);

  // An unknown attribute word also answers false, so only the recorded number 40 tells it from an
  // attribute the file lacks.
  EXPECT_FALSE(HasFileAttr(plain, QStringLiteral("透明")));
  EXPECT_EQ(KIV().LastErrorNumber, 40);
  EXPECT_EQ(KIV().LastErrorText, QStringLiteral("取得したい属性を指定して下さい"));

  const QString missing = dir.filePath(QStringLiteral("missing.txt"));
  KIV().LastErrorNumber = 0;
  EXPECT_FALSE(HasFileAttr(missing, QStringLiteral("読み取り専用")));
  EXPECT_EQ(KIV().LastErrorNumber, 201);
  // Without this reset the 201 of the call before would satisfy the last check. 通常ファイル answers
  // true even for a missing file, yet the error must still be recorded.
  KIV().LastErrorNumber = 0;
  EXPECT_TRUE(HasFileAttr(missing, QStringLiteral("通常ファイル")));
  EXPECT_EQ(KIV().LastErrorNumber, 201);
}

// ------------------------------------------------------------------ folders and drives

TEST(Folders, EndInSlashExceptTheWindowsFolder) {
  EXPECT_TRUE(GetTempFolder().endsWith(u'/'));
  EXPECT_EQ(GetTempFolder(), QDir::tempPath() + u'/');
  const QString windows = GetWindowsFolder();
  EXPECT_FALSE(windows.endsWith(u'/'));
  // Callers can append a name straight to the system folder, but must add the slash themselves
  // after the Windows folder.
  EXPECT_EQ(GetSystemFolder(), windows + u'/');
  EXPECT_TRUE(QFileInfo(windows).isDir());
  EXPECT_EQ(GetSpecialFolder(37), GetSystemFolder());
  EXPECT_EQ(GetSpecialFolder(40), QDir::homePath() + u'/');
  // Where these folders lie depends on the user's settings, so only the form is checked: absolute,
  // with a slash at the end.
  for (int csidl : {0, 2, 5, 7, 11, 26, 40}) {
    const QString f = GetSpecialFolder(csidl);
    EXPECT_TRUE(f.startsWith(u'/') && f.endsWith(u'/')) << csidl << " " << f.toStdString();
  }
  EXPECT_EQ(GetSpecialFolder(17), QStringLiteral("/"));  // my computer: no place in the file system
  EXPECT_EQ(GetSpecialFolder(6), QString());             // favourites: Linux has none
  // An unknown folder number gives an empty text, whereas a drive other than 0 throws.
  EXPECT_EQ(GetSpecialFolder(9999), QString());
  EXPECT_EQ(GetDriveRoot(0), QStringLiteral("/"));
  EXPECT_THROW(GetDriveRoot(1), EngineFailure);
  EXPECT_THROW(GetDriveRoot(-1), EngineFailure);
}

// ------------------------------------------------------------------ colours

TEST(Colours, ParseColorOfNamesNumbersAndHex) {
  // A colour holds red in its lowest byte, so six hex digits are swapped: &hFF8000 becomes
  // 0x0080FF. Eight digits are taken as they stand, and a plain number such as 12 picks from a
  // list. Input that is not understood gives 0, which a caller cannot tell from 黒.
  const std::pair<const char*, qint32> cases[] = {
      {"赤", 0x0000FF},           {"赤色", 0x0000FF},          {"あかいろ", 0x0000FF},     {"あか", 0x0000FF},
      {"12", 0x0000FF},           {"黒", 0},                   {"白", 0xFFFFFF},           {"紺", 0x800000},
      {"さくら", qint32(0xFF00FF)}, {"オレンジ", 0x0080FF},    {"ミントブルー", 0xFAE422}, {"標準の文字の色", qint32(0x80000008)},
      {"&hFF8000", 0x0080FF},     {"&HFF8000", 0x0080FF},      {"&h010203 ", 0x030201},    {"&hFF80", 0},
      {"&hGG0000", 0},            {"&h8000000F", qint32(0x8000000F)}, {"&hFFFFFFFF", -1},  {"#255", 0x0000FF},
      {"#abc", 0},                {"16", qint32(0x8000000F)}, {"22", qint32(0x8000000D)}, {"99", 0},
      {"-1", 0},                  {"知らない色", 0},           {"", 0},
  };
  for (const auto& [expr, colour] : cases) EXPECT_EQ(ParseColor(QString::fromUtf8(expr)), colour) << expr;
}

TEST(Colours, ParseColorSetsTheOuterConstantsAsideAndBack) {
  auto table = std::make_unique<NameTable>();
  xxCmdData entry;
  entry.Name = QStringLiteral("赤");
  entry.Value = QStringLiteral("9");
  table->Add(entry);
  // The move below hands the table to the engine and empties the local pointer; this copy of the
  // address lets the test check that the very same table comes back, not a copy.
  NameTable* outer = table.get();
  KIV().ConstantTable = std::move(table);
  EXPECT_EQ(ParseColor(QStringLiteral("赤")), 0x0000FF);  // not blue: the outer 赤=9 does not apply
  EXPECT_EQ(KIV().ConstantTable.get(), outer);
  // The engine outlives the test, so the false 赤 must not stay behind.
  KIV().ConstantTable.reset();
}

TEST(Colours, ColorToHexWritesRedFirst) {
  // In 0x030201 blue is 03, green 02 and red 01, hence &h010203. The top byte of 0x7F0000FF is
  // dropped, but once the highest bit is set all eight digits are written unswapped.
  const std::pair<qint32, const char*> cases[] = {
      {0x030201, "&h010203"}, {0, "&h000000"}, {0xFFFFFF, "&hFFFFFF"}, {0x7F0000FF, "&hFF0000"},
      {qint32(0x8000000F), "&h8000000F"}, {-1, "&hFFFFFFFF"},
  };
  for (const auto& [colour, text] : cases) EXPECT_EQ(ColorToHex(colour), QString::fromLatin1(text)) << text;
  // The round trip holds only for colours without a dropped top byte; 0x7F0000FF would come back
  // as 0x0000FF.
  for (qint32 c : {0x0000FF, 0x0080FF, 0x123456, qint32(0x80000018)}) EXPECT_EQ(ParseColor(ColorToHex(c)), c);
}

// ------------------------------------------------------------------ key strokes

namespace {
// A widget that keeps the key presses it receives (a plain widget: no fonts are loaded).
struct KeyRecorder : QWidget {
  QString typed;
  QList<int> keys;
  int keypad = 0;
  void keyPressEvent(QKeyEvent* e) override {
    typed += e->text();
    keys << e->key();
    // Qt reports the same key code for a digit on the pad and in the main row, so only this
    // modifier tells them apart.
    if (e->modifiers() & Qt::KeypadModifier) ++keypad;
  }
};
}  // namespace

TEST(KeyStrokes, ReachTheFocusedWidgetOfThisProgram) {
  if (!QCoreApplication::instance()) {
    // QApplication keeps references to argc and argv, so they must live as long as it does; it is
    // never deleted here, hence the statics.
    static int argc = 1;
    static char name[] = "unit_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  // An earlier test may have made an application without widget support, and a widget cannot be
  // created under that.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application here";
  KeyRecorder target;
  target.setFocusPolicy(Qt::StrongFocus);
  target.show();
  // A widget gets the keyboard focus only inside the active window, so the window is activated
  // before setFocus, and events are run before the focus is checked.
  QApplication::setActiveWindow(&target);
  target.setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &target);

  // Capitals in the text name keys and do not press Shift, so "AB1 Z" types "ab1 z".
  SendKeysText(QStringLiteral("AB1 Z"));
  EXPECT_EQ(target.typed, QString());  // queued like real input until events run
  QCoreApplication::processEvents();
  EXPECT_EQ(target.typed, QStringLiteral("ab1 z"));
  EXPECT_EQ(target.keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_1, Qt::Key_Space, Qt::Key_Z}));

  target.keys.clear();
  PressKey(0x0D);  // return
  PressKey(0x61);  // "a" is the code of numeric-pad 1
  PressKey(0x07);  // no key has this code
  QCoreApplication::processEvents();
  EXPECT_EQ(target.keys, (QList<int>{Qt::Key_Return, Qt::Key_1}));
  EXPECT_EQ(target.keypad, 1);

  target.keys.clear();
  // The text is worked off key by key without being checked beforehand: C is already queued when あ
  // throws, and D is never reached.
  EXPECT_THROW(SendKeysText(QStringLiteral("Cあ D")), EngineFailure);
  QCoreApplication::processEvents();
  EXPECT_EQ(target.keys, QList<int>{Qt::Key_C});  // sending ended at the double-byte character
}
