// File and folder listings on a tree the test makes (hidden names, a symbolic
// link loop, a link to a file, a dangling link), the search patterns, shortcut
// files and byte-count texts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "engine/functions.h"
#include "functions/listings.h"
#include "functions/paths.h"

using namespace kiv;


namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* i : items) out << U(i);
  return out;
}

// Builds a fresh tree in a temporary folder for each test and keeps what the tests change outside
// it, the current folder and the engine's error mode, to put back afterwards. The last error
// number is cleared before a test but not restored.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    keptFolder = QDir::currentPath();
    keptMode = KIV().ErrorMode;
    KIV().ErrorMode = 2;  // errors recorded, not shown
    KIV().LastErrorNumber = 0;
    root = dir.path() + u'/';
    // The names serve different rules: B.TXT for letter case, 1、2.txt for a separator inside a
    // name, .profile and .git for hidden entries, dx and sub/deeper for a folder pattern that
    // matches at two depths.
    for (const char* f : {"a.txt", "B.TXT", "c.csv", ".profile", "1、2.txt", "sub/b.txt", "sub/deeper/x.txt",
                          "sub/deeper/d.txt", ".git/inside.txt", "dx/y.txt"})
      Put(U(f));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("sub/loop")));   // back to the top: a loop
    ASSERT_TRUE(QFile::link(root + QStringLiteral("a.txt"), root + QStringLiteral("link.txt")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("nowhere"), root + QStringLiteral("dangling")));
  }
  void TearDown() override {
    // The process must leave the temporary folder before dir, destroyed after this, removes it.
    QDir::setCurrent(keptFolder);
    KIV().ErrorMode = keptMode;
  }
  void Put(const QString& relative) {
    const QString path = root + relative;
    // Parent folders come first, since opening a file for writing does not create them. The one
    // byte written is the size the function-table test expects.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  QTemporaryDir dir;
  QString root, keptFolder;
  int keptMode = 0;
};

}  // namespace

TEST_F(Tree, FilesOfOneFolderWithPatterns) {
  // sorted by name without regard to case; dot names never listed; links to
  // files and dangling links are files
  EXPECT_EQ(ListFiles(dir.path(), ListNames, false), L({"1、2.txt", "a.txt", "B.TXT", "c.csv", "dangling", "link.txt"}));
  const std::pair<const char*, QStringList> cases[] = {
      {"*.txt", L({"1、2.txt", "a.txt", "B.TXT", "link.txt"})},
      {"*.TXT;*.csv", L({"1、2.txt", "a.txt", "B.TXT", "c.csv", "link.txt"})},
      {"*.txt;a*", L({"1、2.txt", "a.txt", "B.TXT", "link.txt"})},  // listed once
      {"[ab].txt", L({"a.txt", "B.TXT"})},
      {"[!a-b]*.txt", L({"1、2.txt", "link.txt"})},
      {"#*", L({"1、2.txt"})},
      {"?.csv", L({"c.csv"})},
      {"[a.txt", L({})},  // an unclosed bracket stands for itself
      {"nothing*", L({})},
  };
  // Patterns are split at semicolons and ignore case: [!a-b]*.txt rejects a.txt and B.TXT alike
  // and keeps 1、2.txt and link.txt.
  for (const auto& [pattern, want] : cases)
    EXPECT_EQ(ListFiles(root + U(pattern), ListNames, false), want) << pattern;
  EXPECT_EQ(ListFiles(root + QStringLiteral("*.csv"), ListFullPaths, false), QStringList{root + QStringLiteral("c.csv")});
  EXPECT_EQ(ListFiles(dir.path() + QStringLiteral("\\*.csv"), ListNames, false), L({"c.csv"}));  // "\" too
  EXPECT_EQ(ListFiles(dir.path(), ListFullPaths, false).first(), root + U("1、2.txt"));
  // patterns alone: the current folder
  QDir::setCurrent(root + QStringLiteral("sub"));
  EXPECT_EQ(ListFiles(QStringLiteral("*.txt"), ListNames, false), L({"b.txt"}));
  EXPECT_EQ(ListFiles(QString(), ListNames, false), L({"b.txt"}));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(Tree, MissingFolderRaises211) {
  EXPECT_EQ(ListFiles(root + QStringLiteral("nope/*.txt"), ListNames, false), QStringList());
  EXPECT_EQ(KIV().LastErrorNumber, 211);
  KIV().LastErrorNumber = 0;
  EXPECT_EQ(ListFilesDeep(root + QStringLiteral("nope/"), ListNames, false), QStringList());
  EXPECT_EQ(KIV().LastErrorNumber, 211);
  KIV().LastErrorNumber = 0;
  // a folder without matching entries is no error
  EXPECT_EQ(ListFolders(root + QStringLiteral("sub/deeper"), ListNames, false), QStringList());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(Tree, SubfoldersInEveryMode) {
  EXPECT_EQ(ListFolders(dir.path(), ListNames, false), L({"dx/", "sub/"}));
  EXPECT_EQ(ListFolders(dir.path(), ListBareNames, false), L({"dx", "sub"}));
  EXPECT_EQ(ListFolders(dir.path(), ListFullPaths, false), QStringList({root + "dx/", root + "sub/"}));
  // a link to a folder is a folder, listed but never entered
  EXPECT_EQ(ListFolders(root + QStringLiteral("sub/"), ListNames, false), L({"deeper/", "loop/"}));
}

TEST_F(Tree, DeepFileListingsSkipDotFoldersAndDoNotFollowLinks) {
  // A folder's own files come before those of its subfolders, so link.txt precedes dx/y.txt.
  // Following sub/loop would list a.txt again as sub/loop/a.txt, and so on round the loop.
  const QStringList relative = L({"1、2.txt", "a.txt", "B.TXT", "c.csv", "dangling", "link.txt", "dx/y.txt", "sub/b.txt",
                                  "sub/deeper/d.txt", "sub/deeper/x.txt"});
  EXPECT_EQ(ListFilesDeep(dir.path(), ListNames, false), relative);
  // Bare names drop only a folder's final slash, so files read the same in both modes, path below
  // the start included.
  EXPECT_EQ(ListFilesDeep(dir.path(), ListBareNames, false), relative);
  QStringList full;
  for (const QString& r : relative) full << root + r;
  EXPECT_EQ(ListFilesDeep(dir.path(), ListFullPaths, false), full);
  // patterns select files at every depth; the descent goes everywhere
  EXPECT_EQ(ListFilesDeep(root + QStringLiteral("b.*;x*"), ListNames, false), L({"B.TXT", "sub/b.txt", "sub/deeper/x.txt"}));
  QDir::setCurrent(root + QStringLiteral("sub"));
  EXPECT_EQ(ListFilesDeep(QString(), ListNames, false), L({"b.txt", "deeper/d.txt", "deeper/x.txt"}));
}

TEST_F(Tree, DeepFolderListingsMatchAtEveryLevel) {
  // A parent precedes its content, and sub/loop/ is listed without anything below it.
  EXPECT_EQ(ListFoldersDeep(dir.path(), ListNames, false), L({"dx/", "sub/", "sub/deeper/", "sub/loop/"}));
  EXPECT_EQ(ListFoldersDeep(dir.path(), ListFullPaths, false),
            QStringList({root + "dx/", root + "sub/", root + "sub/deeper/", root + "sub/loop/"}));
  // sub does not match d*, but it is entered
  EXPECT_EQ(ListFoldersDeep(root + QStringLiteral("d*"), ListNames, false), L({"dx/", "sub/deeper/"}));
  EXPECT_EQ(ListFoldersDeep(QString(), ListNames, false), QStringList());
}

// The two matchers differ on brackets. In a search pattern they are plain characters, and *. takes
// names without an extension, "." and ".." included; in a list pattern they enclose a set of
// characters, and # stands for a digit.
TEST(SearchPatterns, BothPatternKinds) {
  const std::tuple<const char*, const char*, bool> search[] = {
      {"*.", "abc", true},     {"*.", "a.txt", false}, {"*.", ".", true},     {"*.", "..", true},
      {"*.*", "abc", true},    {"A*.TXT", "abc.txt", true}, {"a?c", "abc", true}, {"a?c", "abbc", false},
      {"[a]bc", "abc", false}, {"*", "", true},
  };
  for (const auto& [p, name, want] : search) EXPECT_EQ(MatchesSearchPattern(U(p), U(name)), want) << p << " " << name;
  // The whole name has to match: *.txt refuses a.txt.bak. A hyphen at the start of a set stands
  // for itself, so [-a] takes "-".
  const std::tuple<const char*, const char*, bool> list[] = {
      {"*a*b*", "xaybz", true}, {"*a*b*", "xbya", false}, {"[a-c]x", "bx", true}, {"[!a-c]x", "bx", false},
      {"##", "12", true},       {"##", "1a", false},      {"[-a]", "-", true},    {"a[", "a[", true},
      {"*.txt", "a.txt.bak", false},
  };
  for (const auto& [p, name, want] : list) EXPECT_EQ(MatchesListPattern(U(p), U(name)), want) << p << " " << name;
}

// ------------------------------------------------------------------ shortcuts and sizes

TEST_F(Tree, ShortcutsAreDesktopEntriesThatGiveTheirTargetBack) {
  // With root as the current folder, the check for LinkTmp.lnk below also catches a temporary file
  // written there by a relative name.
  QDir::setCurrent(root);
  // Quotes, dollar signs, backquotes and percent signs have a meaning in a desktop entry's command
  // line, so they must be escaped on writing and restored on reading. Only the backslash comes
  // back changed, as a slash.
  const QString odd = root + QStringLiteral("we\"ird $dir`/a b%1\\c.sh");
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/usr/bin/env"), QStringLiteral("/usr/bin/env")},
      {odd, QString(odd).replace(u'\\', u'/')},
      {QStringLiteral("C:\\x\\y.exe"), QStringLiteral("C:/x/y.exe")},  // the file system's form
      {root + QStringLiteral("sub"), root + QStringLiteral("sub")},    // a folder: a link entry
      {root + QStringLiteral("a.txt"), root + QStringLiteral("a.txt")},
  };
  for (const auto& [target, want] : cases) {
    SCOPED_TRACE(target.toStdString());
    // One link file serves all five cases, so each round after the first also replaces an existing
    // shortcut.
    const QString link = root + QStringLiteral("s.desktop");
    ASSERT_TRUE(CreateShortcut(link, target, root, QString(), QString(), 0, 1, 0));
    EXPECT_EQ(GetShortcutTarget(link), want);
  }
  ASSERT_TRUE(CreateShortcut(root + QStringLiteral("args.lnk"), root + QStringLiteral("a.txt"), QString(),
                             QStringLiteral("--x 100%"), QStringLiteral("/i.png"), 0, 1, 0));
  EXPECT_EQ(GetShortcutTarget(root + QStringLiteral("args.lnk")), root + QStringLiteral("a.txt"));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("LinkTmp.lnk")));
  // An empty link name or an empty target is refused quietly, with no error number; a folder that
  // does not exist raises 999.
  EXPECT_FALSE(CreateShortcut(QString(), QStringLiteral("/bin/sh"), QString(), QString(), QString(), 0, 1, 0));
  EXPECT_FALSE(CreateShortcut(root + QStringLiteral("x.lnk"), QString(), QString(), QString(), QString(), 0, 1, 0));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  EXPECT_FALSE(CreateShortcut(root + QStringLiteral("no/such/x.lnk"), QStringLiteral("/bin/sh"), QString(), QString(),
                              QString(), 0, 1, 0));
  EXPECT_EQ(KIV().LastErrorNumber, 999);
  KIV().LastErrorNumber = 0;
  EXPECT_EQ(GetShortcutTarget(root + QStringLiteral("a.txt")), QString());  // not a shortcut
  EXPECT_EQ(KIV().LastErrorNumber, 999);
  KIV().LastErrorNumber = 0;
  EXPECT_EQ(GetShortcutTarget(root + QStringLiteral("missing.lnk")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 999);
  KIV().LastErrorNumber = 0;
  // An empty path is answered with an empty text and no error, unlike a missing file.
  EXPECT_EQ(GetShortcutTarget(QString()), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

// The unit grows until at most three digits stand before the point, and the rest is cut: 2047 /
// 1024 = 1.9990 gives 1.99 KB. So 1023 KB is written as 0.99 MB, from 1047552 / 1048576 = 0.9990.
// Below 1024 bytes, negative counts included, the plain number is shown.
TEST(ByteSizes, ThreeSignificantDigitsCutNotRounded) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 バイト"},           {532, "532 バイト"},       {1023, "1023 バイト"},   {1024, "1.00 KB"},
      {1536, "1.50 KB"},         {2047, "1.99 KB"},         {10240, "10.0 KB"},      {100000, "97.6 KB"},
      {1000000, "976 KB"},       {1023 * 1024, "0.99 MB"},  {1048576, "1.00 MB"},    {5LL << 30, "5.00 GB"},
      {1LL << 40, "1.00 TB"},    {1LL << 50, "1.00 PB"},    {1LL << 60, "1.00 EB"},  {-5, "-5 バイト"},
      {4294967295LL, "3.99 GB"},
  };
  for (const auto& [bytes, want] : cases) EXPECT_EQ(FormatByteSize(bytes), U(want)) << bytes;
}

// ------------------------------------------------------------------ through the function table

TEST_F(Tree, FileDatesAndSizesThroughTheFunctionTable) {
  // The function table outlives a single test, so it is filled only if nothing has filled it
  // before.
  if (KIV().FunctionTable.size() == 0) RegisterFunctions(KIV().FunctionTable);
  QFile f(root + QStringLiteral("a.txt"));
  // ReadWrite keeps the content, where WriteOnly alone would truncate it; the size check below
  // needs the one byte.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime));
  f.close();
  bool notFound = false;
  // The argument is text in the engine's own notation, so the path stands in 「」 quotes.
  const QString quoted = QStringLiteral("「") + root + QStringLiteral("a.txt」");
  // The hour has no leading zero; minutes and seconds do.
  EXPECT_EQ(CallFunction(QStringLiteral("ファイル更新日"), notFound, quoted), U("2001/02/03 4:05:06"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(0, 0)), QFileDevice::FileModificationTime));
  f.close();
  // At midnight exactly the time is left out.
  EXPECT_EQ(CallFunction(QStringLiteral("ファイル更新日"), notFound, quoted), U("2001/02/03"));
  EXPECT_EQ(CallFunction(QStringLiteral("ファイルサイズ"), notFound, quoted), U("1"));
  EXPECT_EQ(CallFunction(QStringLiteral("ファイルサイズ"), notFound, QStringLiteral("「") + root + QStringLiteral("sub」")), QString());
  // the first name in order, hidden files included, folders not
  EXPECT_EQ(CallFunction(QStringLiteral("ファイル検索"), notFound, QStringLiteral("「") + root + QStringLiteral("*」")), U(".profile"));
  // Only the folder sub matches s*, and folders are not found, so the answer is empty; that is no
  // error either.
  EXPECT_EQ(CallFunction(QStringLiteral("ファイル検索"), notFound, QStringLiteral("「") + root + QStringLiteral("s*」")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}
