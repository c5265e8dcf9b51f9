// The file-operation layer behind the shell's copy, move, delete and rename and
// behind the commands that write files: whole trees, moves across file systems,
// the XDG trash, atomic replacement and appends, each failure with its errno.
//
// Paths may use "/" or "\" between names. Symbolic links are never followed
// out of a tree: a link is copied as a link and removed as a link.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv {

// Why an operation failed: the errno of the failing call and the path it was
// working on. Code 0: no failure.
struct FileFailure {
  int Code = 0;
  QString Path;
  bool Failed() const { return Code != 0; }
  void Set(int code, const QString& path) {
    if (Code == 0) Code = code, Path = path;
  }
};
// The system's description of an errno.
QString SystemErrorText(int code);

enum class EntryKind { Missing, File, Folder, Link, Other };
// What the path names, without following a final symbolic link.
EntryKind KindOfEntry(const QString& path);
// True when the path names a folder, a link to one included.
bool IsFolderPath(const QString& path);

// The entries a source names: the path itself, or with "*" or "?" in its last
// name every entry of the folder whose name matches (hidden ones included),
// in name order. Folders are included unless filesOnly; with filesOnly hidden
// entries are left out too. A path ending in a separator, ".", or ".." names
// no source.
QStringList MatchSourceEntries(const QString& source, bool filesOnly = false);
bool HasWildcard(const QString& path);

// Asked before an existing file is replaced; false keeps it.
using OverwriteQuestion = std::function<bool(const QString& target)>;

// Copies a file, link or whole folder to the target path (not into it). An
// existing file is replaced only when the question allows it (no question:
// always); an existing folder is merged into. Files keep their mode and
// modification time. Stops at the first failure.
bool CopyEntry(const QString& from, const QString& to, const OverwriteQuestion& ask, FileFailure& failure);
// Moves by renaming; across file systems as a copy and a removal.
bool MoveEntry(const QString& from, const QString& to, const OverwriteQuestion& ask, FileFailure& failure);
// Removes a file, a link or a folder with everything in it.
bool RemoveEntry(const QString& path, FileFailure& failure);
// Moves the entry into the user's trash.
bool MoveEntryToTrash(const QString& path, FileFailure& failure);
// Renames within one folder; an existing target is refused (EEXIST).
bool RenameEntry(const QString& from, const QString& to, FileFailure& failure);

// Creates the folder; with parents, every missing folder above it too.
// An existing folder is no failure.
bool MakeFolder(const QString& path, bool parents, FileFailure& failure);
// Removes a folder that must be empty.
bool RemoveEmptyFolder(const QString& path, FileFailure& failure);

// A file whose owner may not write it is read-only; writing it fails with
// EACCES even where the system would let the caller through.
bool IsReadOnlyFile(const QString& path);
// Sets or clears the read-only attribute (the write bits).
bool SetReadOnly(const QString& path, bool readOnly, FileFailure& failure);
// The modification time in nanoseconds; -1 when the file cannot be examined.
qint64 ModifiedAt(const QString& path);

// Replaces the file's contents through a temporary file beside it and a
// rename: a failure keeps the old file. A new file gets the usual mode.
bool ReplaceFileContents(const QString& path, const QByteArray& data, FileFailure& failure);
// Appends the bytes in place, creating a missing file.
bool AppendToFile(const QString& path, const QByteArray& data, FileFailure& failure);

// An exclusive lock that every engine changing a file of the folder takes
// around its re-read, change and write, so that two processes never both
// rewrite a file from the same old contents. The folder is locked rather than
// the file because each write replaces the file by a rename. Held until
// destroyed; a folder that cannot be opened is not locked (the write that
// follows fails on its own). Not to be nested for one folder.
class FileChangeLock {
 public:
  explicit FileChangeLock(const QString& path);
  ~FileChangeLock();
  FileChangeLock(const FileChangeLock&) = delete;
  FileChangeLock& operator=(const FileChangeLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace kiv
