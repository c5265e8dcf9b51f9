// The file-operation layer: trees with links in them, moves across file
// systems, replacement that keeps the old file, wildcard sources.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fileops.h"

using namespace kiv;

namespace {

class FileOps : public ::testing::Test {
 protected:
  QString P(const QString& rel) const { return dir.path() + u'/' + rel; }
  void Write(const QString& rel, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(P(rel)).path());
    QFile f(P(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The marker text keeps a file that cannot be opened apart from one that is empty.
  QByteArray Read(const QString& rel) const {
    QFile f(P(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
};

// A link inside a tree is copied and removed as a link: what it points to,
// outside the tree, is neither copied nor touched.
TEST_F(FileOps, LinksAreNeverFollowedOutOfATree) {
  Write(QStringLiteral("outside/keep.txt"), "keep");
  Write(QStringLiteral("tree/a.txt"), "a");
  ASSERT_EQ(::symlink(QFile::encodeName(P(QStringLiteral("outside"))).constData(),
                      QFile::encodeName(P(QStringLiteral("tree/link"))).constData()), 0);
  FileFailure f;
  ASSERT_TRUE(CopyEntry(P(QStringLiteral("tree")), P(QStringLiteral("copy")), {}, f));
  EXPECT_EQ(KindOfEntry(P(QStringLiteral("copy/link"))), EntryKind::Link);
  EXPECT_EQ(Read(QStringLiteral("copy/a.txt")), "a");
  ASSERT_TRUE(RemoveEntry(P(QStringLiteral("tree")), f));
  // The copy is removed as well, since its link also leads to the outside folder and a removal
  // that followed it would delete keep.txt.
  ASSERT_TRUE(RemoveEntry(P(QStringLiteral("copy")), f));
  EXPECT_EQ(Read(QStringLiteral("outside/keep.txt")), "keep");
  EXPECT_EQ(KindOfEntry(P(QStringLiteral("tree"))), EntryKind::Missing);
}

// The target lies inside the source, so a walk that went ahead could keep meeting its own output.
// The call fails with EINVAL instead.
TEST_F(FileOps, AFolderIsNotCopiedIntoItself) {
  Write(QStringLiteral("t/a.txt"), "a");
  FileFailure f;
  EXPECT_FALSE(CopyEntry(P(QStringLiteral("t")), P(QStringLiteral("t/inner")), {}, f));
  EXPECT_EQ(f.Code, EINVAL);
}

// /dev/shm is another file system: the move is a copy and a removal.
TEST_F(FileOps, MovesAcrossFileSystems) {
  // The folder gets a unique name and is deleted with the object. Where it cannot be created the
  // test is skipped, as there is no second file system to move to.
  QTemporaryDir shm(QStringLiteral("/dev/shm/kivaro-XXXXXX"));
  if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
  Write(QStringLiteral("m/sub/x.txt"), "x");
  FileFailure f;
  const QString to = shm.path() + QStringLiteral("/m");
  // A rename cannot cross file systems, so the nested file has to arrive by copying, and the
  // source may go only after that.
  ASSERT_TRUE(MoveEntry(P(QStringLiteral("m")), to, {}, f)) << f.Code;
  EXPECT_EQ(KindOfEntry(P(QStringLiteral("m"))), EntryKind::Missing);
  QFile moved(to + QStringLiteral("/sub/x.txt"));
  ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
  EXPECT_EQ(moved.readAll(), "x");
}

// The question decides per file; a refused file keeps its bytes.
TEST_F(FileOps, OverwriteQuestionKeepsRefusedFiles) {
  Write(QStringLiteral("a.txt"), "new");
  Write(QStringLiteral("b.txt"), "old");
  FileFailure f;
  QStringList asked;
  // Records the name of each target it is asked about and refuses it.
  auto no = [&](const QString& t) {
    asked << QFileInfo(t).fileName();
    return false;
  };
  // A refusal is not a failure: both calls return true. The move also leaves its source in place,
  // because removing a.txt after a refused overwrite would lose the only copy of "new".
  ASSERT_TRUE(CopyEntry(P(QStringLiteral("a.txt")), P(QStringLiteral("b.txt")), no, f));
  ASSERT_TRUE(MoveEntry(P(QStringLiteral("a.txt")), P(QStringLiteral("b.txt")), no, f));
  EXPECT_EQ(asked, QStringList({QStringLiteral("b.txt"), QStringLiteral("b.txt")}));
  EXPECT_EQ(Read(QStringLiteral("b.txt")), "old");
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "new");
}

TEST_F(FileOps, ReplacementKeepsTheOldFileOnFailureAndItsMode) {
  Write(QStringLiteral("f.txt"), "old");
  // 0640 differs from the mode a new file usually gets, so the check below shows that the
  // replacement took over the old file's mode.
  ASSERT_EQ(::chmod(QFile::encodeName(P(QStringLiteral("f.txt"))).constData(), 0640), 0);
  FileFailure f;
  ASSERT_TRUE(ReplaceFileContents(P(QStringLiteral("f.txt")), "new", f));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(P(QStringLiteral("f.txt"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // read-only, even for a caller the system would let through
  ASSERT_TRUE(SetReadOnly(P(QStringLiteral("f.txt")), true, f));
  // Replacing a file by renaming another over it needs write permission on the folder, not on the
  // file, so the read-only state has to be checked separately. Both replacing and appending
  // refuse, and the contents stay "new".
  EXPECT_FALSE(ReplaceFileContents(P(QStringLiteral("f.txt")), "lost", f));
  EXPECT_EQ(f.Code, EACCES);
  EXPECT_FALSE(AppendToFile(P(QStringLiteral("f.txt")), "lost", f));
  EXPECT_EQ(Read(QStringLiteral("f.txt")), "new");
  FileFailure missing;
  // A missing parent folder is reported as ENOENT and not created.
  EXPECT_FALSE(ReplaceFileContents(P(QStringLiteral("no/f.txt")), "x", missing));
  EXPECT_EQ(missing.Code, ENOENT);
  FileFailure bad;
  // System calls end a path at the first NUL, so this one would act on "a". It is refused with
  // EINVAL before any file of that name appears, as the listing below confirms.
  EXPECT_FALSE(ReplaceFileContents(P(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), "x", bad));
  EXPECT_EQ(bad.Code, EINVAL);
  // no temporary file is left beside it
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.txt")});
}

TEST_F(FileOps, ReplacingThroughALinkKeepsTheLink) {
  Write(QStringLiteral("real.txt"), "old");
  // The link target is relative, so it is resolved from the folder of the link and not from the
  // working directory.
  ASSERT_EQ(::symlink("real.txt", QFile::encodeName(P(QStringLiteral("link.txt"))).constData()), 0);
  FileFailure f;
  ASSERT_TRUE(ReplaceFileContents(P(QStringLiteral("link.txt")), "new", f));
  EXPECT_EQ(KindOfEntry(P(QStringLiteral("link.txt"))), EntryKind::Link);
  EXPECT_EQ(Read(QStringLiteral("real.txt")), "new");
}

// By default a pattern also matches folders and hidden names, and the results come back sorted as
// full paths. The second argument limits them to visible files.
TEST_F(FileOps, WildcardSourcesMatchWithoutCaseAndFilesOnlyLeavesFoldersAndHiddenOut) {
  Write(QStringLiteral("w/A.TMP"), "");
  Write(QStringLiteral("w/b.tmp"), "");
  Write(QStringLiteral("w/.h.tmp"), "");
  Write(QStringLiteral("w/d.tmp/x"), "");
  Write(QStringLiteral("w/c.txt"), "");
  const QString w = P(QStringLiteral("w/"));
  EXPECT_EQ(MatchSourceEntries(w + QStringLiteral("*.tmp")),
            QStringList({w + QStringLiteral(".h.tmp"), w + QStringLiteral("A.TMP"), w + QStringLiteral("b.tmp"),
                         w + QStringLiteral("d.tmp")}));
  // The folder d.tmp fits this pattern too, but files-only leaves it out.
  EXPECT_EQ(MatchSourceEntries(w + QStringLiteral("?.tmp"), true),
            QStringList({w + QStringLiteral("A.TMP"), w + QStringLiteral("b.tmp")}));
  EXPECT_EQ(MatchSourceEntries(w + QStringLiteral("c.txt")), QStringList{w + QStringLiteral("c.txt")});
  EXPECT_TRUE(MatchSourceEntries(w + QStringLiteral("none.*")).isEmpty());
  // Files-only applies to a plain name without wildcards as well, so an existing folder gives an
  // empty list; the next line shows the same kind of name accepted without it.
  EXPECT_TRUE(MatchSourceEntries(w + QStringLiteral("d.tmp"), true).isEmpty());
  EXPECT_EQ(MatchSourceEntries(P(QStringLiteral("w"))), QStringList{P(QStringLiteral("w"))});
  // a folder named only by the way to it is never a source
  for (const char* way : {"/", "/.", "/..", "\\"})
    EXPECT_TRUE(MatchSourceEntries(P(QStringLiteral("w")) + QString::fromUtf8(way)).isEmpty()) << way;
}

}  // namespace
