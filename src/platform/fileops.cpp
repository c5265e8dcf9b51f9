/*
 * Carries out file operations through POSIX calls on paths that Native first puts into file-system
 * form. Failures go into a FileFailure, which keeps the first errno set, so inner helpers can
 * report before their callers. CopyEntry and RemoveEntry walk folder trees by recursion, and
 * MoveEntry tries a rename before falling back on those two. Copied or replaced contents go to a
 * temporary file that CommitTemporary renames into place, while AppendToFile writes in place under
 * a FileChangeLock. ReplaceFileContents takes no lock itself, so a caller that rewrites a file
 * from its old contents must hold one from the read onwards.
 */
#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/textfile.h"

namespace kiv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(ToFsPath(path)); }

// Examines the entry itself, not what a link points to. Both ways of failing leave errno set, so
// callers can hand errno straight to failure.Set.
bool Lstat(const QString& path, struct stat& st) {
  if (!IsFileSystemName(path)) {
    errno = ENOENT;
    return false;
  }
  return ::lstat(Native(path).constData(), &st) == 0;
}

QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

// With no separator both searches give -1, so the whole path is the name; a path that ends in a
// separator gives an empty name.
QString LastName(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

// "*" any run, "?" one character; letter case ignored, as the shell compares.
bool WildcardMatches(QStringView pattern, QStringView name) {
  // star is the place of the last "*" met and mark the name position where its run currently ends.
  // On a mismatch the run grows by one and matching resumes after the star. For "*.txt" on
  // "a.b.txt" the first "." matches, "t" fails against "b", and the run grows until it covers
  // "a.b".
  qsizetype p = 0, n = 0, star = -1, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Once trailing stars have matched the empty run, any pattern left over means that the name
  // ended too soon.
  return p == pattern.size();
}

// The names in a folder ("." and ".." left out), in name order; false when
// the folder cannot be read.
bool FolderNames(const QString& folder, QStringList& names, int& code) {
  DIR* dir = ::opendir(Native(folder).constData());
  if (!dir) {
    code = errno;
    return false;
  }
  // The list is complete and the folder closed before a caller touches an entry, so RemoveEntry
  // does not delete from a folder that is still being read.
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names << QFile::decodeName(e->d_name);
  }
  ::closedir(dir);
  // Names that differ only in letter case compare equal here, so their order among themselves is
  // not fixed.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return true;
}

// write may take fewer bytes than offered: if 40000 of 65536 go out, the next round offers the
// remaining 25536 from offset 40000. Empty data succeeds without a call.
bool WriteAll(int fd, const char* data, qsizetype size, const QString& path, FileFailure& failure) {
  for (qsizetype done = 0; done < size;) {
    const ssize_t put = ::write(fd, data + done, size_t(size - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      failure.Set(errno, path);
      return false;
    }
    done += put;
  }
  return true;
}

// umask can only be read by setting it, so it is zeroed and put back at once. A mask of 022 gives
// 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A new temporary file in the target's folder, so that the rename stays on
// one file system; -1 on failure.
int OpenTemporaryBeside(const QString& target, QByteArray& temp, FileFailure& failure) {
  temp = Native(target) + ".kivaro-XXXXXX";
  // mkstemp replaces the X characters inside temp, so temp afterwards holds the real name needed
  // for the rename or removal. The file starts with mode 0600, which CommitTemporary changes.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) failure.Set(errno, target);
  return fd;
}

// The temporary file is closed, given its mode and renamed over the target;
// removed again on any failure.
bool CommitTemporary(int fd, QByteArray& temp, bool ok, mode_t mode, const QString& path, FileFailure& failure) {
  // The mode is set before the rename so that the target does not appear under its final name with
  // the temporary file's private mode.
  if (ok && ::fchmod(fd, mode) != 0) failure.Set(errno, path), ok = false;
  // The descriptor is closed even when ok came in false, so callers must not close it again. An
  // error from close counts as a failed write and keeps the old target.
  if (::close(fd) != 0 && ok) failure.Set(errno, path), ok = false;
  if (ok && ::rename(temp.constData(), Native(path).constData()) != 0) failure.Set(errno, path), ok = false;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

// One file's bytes to a temporary file beside the target, renamed over it.
bool CopyFileContents(const QString& from, const QString& to, const struct stat& st, FileFailure& failure) {
  const int in = ::open(Native(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    failure.Set(errno, from);
    return false;
  }
  QByteArray temp;
  const int out = OpenTemporaryBeside(to, temp, failure);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure.Set(errno, from);
      ok = false;
      break;
    }
    if (!WriteAll(out, buffer, got, to, failure)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // the copy keeps the source's modification time, which バックアップ compares
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  // Set after the last write, since a later write would change the modification time again. The
  // result is ignored: a copy whose times cannot be set still counts as made.
  if (ok) ::futimens(out, times);
  // Reached after a failed read or write too, because this call closes and removes the temporary
  // file. The mask drops the file-type bits, so 0100644 becomes 0644.
  return CommitTemporary(out, temp, ok, st.st_mode & 07777, to, failure);
}

bool CopyLink(const QString& from, const QString& to, FileFailure& failure) {
  QByteArray target(4096, '\0');
  const ssize_t n = ::readlink(Native(from).constData(), target.data(), size_t(target.size()));
  if (n < 0) {
    failure.Set(errno, from);
    return false;
  }
  // readlink adds no terminating zero; cutting the array to n bytes ends the text there. The text
  // is copied unchanged, so a relative link is resolved from its new folder.
  target.truncate(n);
  ::unlink(Native(to).constData());
  // symlink refuses a name that exists, which is why the old entry is unlinked first.
  if (::symlink(target.constData(), Native(to).constData()) != 0) {
    failure.Set(errno, to);
    return false;
  }
  return true;
}

// The old file stays when the question refuses; that is no failure.
bool CopyOneFile(const QString& from, const QString& to, const struct stat& st, const OverwriteQuestion& ask,
                 FileFailure& failure) {
  struct stat existing;
  if (Lstat(to, existing)) {
    if (S_ISDIR(existing.st_mode)) {
      failure.Set(EISDIR, to);
      return false;
    }
    if (ask && !ask(to)) return true;
  }
  if (S_ISLNK(st.st_mode)) return CopyLink(from, to, failure);
  return CopyFileContents(from, to, st, failure);
}

}  // namespace

QString SystemErrorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

EntryKind KindOfEntry(const QString& path) {
  struct stat st;
  // Any failure to examine the path counts as Missing, for example a parent folder that may not be
  // searched.
  if (!Lstat(path, st)) return EntryKind::Missing;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

// Uses stat, which follows links, so a link to a folder is true here while KindOfEntry calls it
// Link. A dangling link gives false.
bool IsFolderPath(const QString& path) {
  struct stat st;
  return IsFileSystemName(path) && ::stat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasWildcard(const QString& path) {
  const QString name = LastName(path);
  return name.contains(u'*') || name.contains(u'?');
}

QStringList MatchSourceEntries(const QString& source, bool filesOnly) {
  QString path = ToFsPath(source);
  if (path.isEmpty() || !IsFileSystemName(path)) return {};
  // no name after the last separator, or "." and "..": a folder named only
  // by the way to it is no source (the current folder would be one)
  const QString last = LastName(path);
  if (last.isEmpty() || last == u"." || last == u"..") return {};
  if (!HasWildcard(path)) {
    // A dangling link is not Missing, so it can still be named as a source. With filesOnly a link
    // to a folder passes as well, since its kind is Link.
    const EntryKind kind = KindOfEntry(path);
    if (kind == EntryKind::Missing) return {};
    if (filesOnly && (kind == EntryKind::Folder || LastName(path).startsWith(u'.'))) return {};
    return {path};
  }
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
  const QString pattern = path.mid(slash + 1);
  QStringList names, out;
  int code = 0;
  // A folder that cannot be read gives the same empty list as a pattern without matches; the errno
  // is dropped.
  if (!FolderNames(folder, names, code)) return {};
  for (const QString& name : names) {
    if (!WildcardMatches(pattern, name)) continue;
    const QString full = slash < 0 ? name : folder + name;
    if (filesOnly && (name.startsWith(u'.') || KindOfEntry(full) == EntryKind::Folder)) continue;
    out << full;
  }
  return out;
}

bool CopyEntry(const QString& from, const QString& to, const OverwriteQuestion& ask, FileFailure& failure) {
  struct stat st;
  if (!Lstat(from, st)) {
    failure.Set(errno, from);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) return CopyOneFile(from, to, st, ask, failure);
  // a folder is never copied into itself
  const QString fromDir = WithSlash(QDir(ToFsPath(from)).absolutePath());
  const QString toDir = WithSlash(QDir(ToFsPath(to)).absolutePath());
  // The closing slashes make this a test of whole names: "/a/b/" is a prefix of "/a/b/c/" but not
  // of "/a/bc/". Equal paths are refused too. Without the test the new folder would turn up in the
  // listing below and be copied into itself again and again.
  if (toDir.startsWith(fromDir)) {
    failure.Set(EINVAL, to);
    return false;
  }
  // An existing folder passes, which is how merging works. The parent must exist already, since
  // parents is false.
  if (!MakeFolder(to, false, failure)) return false;
  QStringList names;
  int code = 0;
  if (!FolderNames(from, names, code)) {
    failure.Set(code, from);
    return false;
  }
  for (const QString& name : names)
    if (!CopyEntry(JoinPath(from, name), JoinPath(to, name), ask, failure)) return false;
  return true;
}

bool MoveEntry(const QString& from, const QString& to, const OverwriteQuestion& ask, FileFailure& failure) {
  struct stat st, existing;
  if (!Lstat(from, st)) {
    failure.Set(errno, from);
    return false;
  }
  if (Lstat(to, existing)) {
    // A folder may only land on a folder and anything else only on a non-folder; a link counts as
    // a non-folder, whatever it points to.
    if (S_ISDIR(existing.st_mode) != S_ISDIR(st.st_mode)) {
      failure.Set(S_ISDIR(existing.st_mode) ? EISDIR : ENOTDIR, to);
      return false;
    }
    // Folders raise no question here; when they have to be merged, CopyEntry asks for each file
    // that exists in the target.
    if (!S_ISDIR(st.st_mode) && ask && !ask(to)) return true;
  }
  if (::rename(Native(from).constData(), Native(to).constData()) == 0) return true;
  // Saved at once, because later calls may change errno.
  const int code = errno;
  // across file systems, or onto a folder that already has entries: copy, then remove
  if (code != EXDEV && code != ENOTEMPTY && code != EEXIST) {
    failure.Set(code, from);
    return false;
  }
  // The removal runs only after CopyEntry has returned true, so a copy that fails leaves the
  // source in place.
  return CopyEntry(from, to, ask, failure) && RemoveEntry(from, failure);
}

bool RemoveEntry(const QString& path, FileFailure& failure) {
  struct stat st;
  if (!Lstat(path, st)) {
    failure.Set(errno, path);
    return false;
  }
  // Lstat reports a link to a folder as a link, so it is unlinked below and the folder behind it
  // is not entered.
  if (S_ISDIR(st.st_mode)) {
    QStringList names;
    int code = 0;
    if (!FolderNames(path, names, code)) {
      failure.Set(code, path);
      return false;
    }
    // The contents go first because rmdir takes only an empty folder. A failure stops the walk,
    // and what was removed before it stays removed.
    for (const QString& name : names)
      if (!RemoveEntry(JoinPath(path, name), failure)) return false;
    if (::rmdir(Native(path).constData()) != 0) {
      failure.Set(errno, path);
      return false;
    }
    return true;
  }
  if (::unlink(Native(path).constData()) != 0) {
    failure.Set(errno, path);
    return false;
  }
  return true;
}

bool MoveEntryToTrash(const QString& path, FileFailure& failure) {
  if (KindOfEntry(path) == EntryKind::Missing) {
    failure.Set(ENOENT, path);
    return false;
  }
  // the user's trash is made when missing, so that it is the one used
  const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
  // A separate record, since failure keeps its first entry and an error from making these folders
  // would hide the outcome of the move itself.
  FileFailure ignored;
  MakeFolder(trash + QStringLiteral("/files"), true, ignored);
  MakeFolder(trash + QStringLiteral("/info"), true, ignored);
  if (QFile::moveToTrash(ToFsPath(path))) return true;
  // moveToTrash returns just true or false, so EACCES stands for whatever went wrong.
  failure.Set(EACCES, path);
  return false;
}

bool RenameEntry(const QString& from, const QString& to, FileFailure& failure) {
  struct stat st;
  // rename would replace an existing file without asking, hence this check. A dangling link at the
  // target counts as existing.
  if (Lstat(to, st)) {
    failure.Set(EEXIST, to);
    return false;
  }
  if (::rename(Native(from).constData(), Native(to).constData()) != 0) {
    failure.Set(errno, from);
    return false;
  }
  return true;
}

bool MakeFolder(const QString& path, bool parents, FileFailure& failure) {
  QString fs = ToFsPath(path);
  if (fs.isEmpty() || !IsFileSystemName(fs)) {
    failure.Set(ENOENT, path);
    return false;
  }
  while (fs.size() > 1 && fs.endsWith(u'/')) fs.chop(1);
  if (IsFolderPath(fs)) return true;
  if (parents) {
    // For "/a/b/c" this recurses to "/a/b" and then "/a", where the only slash left is at 0 and
    // the recursion ends; the folders are then made from the top down.
    const qsizetype slash = fs.lastIndexOf(u'/');
    if (slash > 0 && !MakeFolder(fs.left(slash), true, failure)) return false;
  }
  // EEXIST is accepted when a folder is there now, as when another process made it after the check
  // above.
  if (::mkdir(Native(fs).constData(), 0777) != 0 && !(errno == EEXIST && IsFolderPath(fs))) {
    failure.Set(errno, path);
    return false;
  }
  return true;
}

bool RemoveEmptyFolder(const QString& path, FileFailure& failure) {
  QString fs = ToFsPath(path);
  while (fs.size() > 1 && fs.endsWith(u'/')) fs.chop(1);
  if (fs.isEmpty() || !IsFileSystemName(fs)) {
    failure.Set(ENOENT, path);
    return false;
  }
  if (::rmdir(Native(fs).constData()) != 0) {
    failure.Set(errno, path);
    return false;
  }
  return true;
}

// Looks at the owner's write bit alone. Folders and missing files give false, so MayWrite lets a
// new file through.
bool IsReadOnlyFile(const QString& path) {
  struct stat st;
  return IsFileSystemName(path) && ::stat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(const QString& path, bool readOnly, FileFailure& failure) {
  struct stat st;
  if (!IsFileSystemName(path)) {
    failure.Set(ENOENT, path);
    return false;
  }
  if (::stat(Native(path).constData(), &st) != 0) {
    failure.Set(errno, path);
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  // Setting read-only clears all three write bits; clearing it gives back those that a new file
  // would get. Under a mask of 022 a 0444 file becomes 0644, not 0666.
  if (readOnly) mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
  else mode |= NewFileMode() & mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
  if (::chmod(Native(path).constData(), mode) != 0) {
    failure.Set(errno, path);
    return false;
  }
  return true;
}

qint64 ModifiedAt(const QString& path) {
  struct stat st;
  if (!IsFileSystemName(path) || ::stat(Native(path).constData(), &st) != 0) return -1;
  // Widened before the multiplication so that the product is computed in 64 bits: 2 s and 5 ns
  // give 2000000005.
  return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

namespace {

// A name no file can have, or a read-only file, is refused before anything is written.
bool MayWrite(const QString& fs, const QString& path, FileFailure& failure) {
  if (fs.isEmpty() || !IsFileSystemName(fs)) {
    failure.Set(EINVAL, path);
    return false;
  }
  if (IsReadOnlyFile(fs)) {
    failure.Set(EACCES, path);
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const QString& path, const QByteArray& data, FileFailure& failure) {
  QString fs = ToFsPath(path);
  if (!MayWrite(fs, path, failure)) return false;
  // a link stays a link: the file it names is replaced
  if (KindOfEntry(fs) == EntryKind::Link) {
    const QString target = QFileInfo(fs).canonicalFilePath();
    // The temporary file is then made in the real file's folder, and the rename replaces that file
    // instead of the link.
    if (!target.isEmpty()) fs = target;
  }
  struct stat st;
  const bool existed = ::stat(Native(fs).constData(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    failure.Set(EISDIR, path);
    return false;
  }
  QByteArray temp;
  const int out = OpenTemporaryBeside(fs, temp, failure);
  if (out < 0) return false;
  const bool ok = WriteAll(out, data.constData(), data.size(), path, failure);
  // An existing file's mode is carried over, because the rename puts a new file in its place.
  return CommitTemporary(out, temp, ok, existed ? st.st_mode & 07777 : NewFileMode(), fs, failure);
}

bool AppendToFile(const QString& path, const QByteArray& data, FileFailure& failure) {
  const QString fs = ToFsPath(path);
  if (!MayWrite(fs, path, failure)) return false;
  // an append must not fall between another engine's read and its rename
  FileChangeLock lock(fs);
  // Opened after the lock is taken: a descriptor opened earlier could belong to a file that
  // another process has since replaced by a rename, and the bytes would be lost with it.
  const int out = ::open(Native(fs).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (out < 0) {
    failure.Set(errno, path);
    return false;
  }
  // A write that fails midway leaves the bytes already appended in the file.
  bool ok = WriteAll(out, data.constData(), data.size(), path, failure);
  if (::close(out) != 0 && ok) failure.Set(errno, path), ok = false;
  return ok;
}

FileChangeLock::FileChangeLock(const QString& path) {
  if (!IsFileSystemName(path)) return;  // such a name reaches no file to change
  const QString folder = QFileInfo(ToFsPath(path)).absolutePath();
  // flock belongs to this one opening of the folder, so a second FileChangeLock on the same folder
  // waits even within one process. Calling AppendToFile while holding one there would therefore
  // block forever.
  fd_ = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // A signal restarts the wait; any other error ends the loop and leaves the folder unlocked.
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FileChangeLock::~FileChangeLock() {
  // Closing the descriptor releases the lock. O_CLOEXEC keeps a program started meanwhile from
  // inheriting it and holding the lock longer.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kiv
