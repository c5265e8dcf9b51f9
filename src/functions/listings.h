// File and folder listings, and the directory search behind them and behind
// ファイル検索. Paths may use "/" or "\" between names; folders that are
// returned end in a separator ("/" unless the path was written with "\").
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace kiv {

// One entry of a folder. A symbolic link to a folder is a folder that the deep
// listings do not enter; an entry whose kind cannot be read is no folder.
struct FolderEntry {
  QString Name;
  bool IsFolder = false;
  bool IsLink = false;
};
// The entries of a folder ("." and ".." left out, hidden ones included), sorted
// by name without regard to case. False (no entries) when it cannot be read.
bool ReadFolderEntries(const QString& folder, QVector<FolderEntry>& entries);

// True when the path names a normal file, as the directory search for normal
// files finds it: it exists, is no folder and is not hidden.
bool IsNormalFile(const QString& path);

// The listings' pattern compared with a whole name (both already lower-cased):
// "*" any run, "?" any one character, "#" one digit, [a-z] one of a list,
// [!…] one character not in it; an unclosed "[" stands for itself.
bool MatchesListPattern(const QString& pattern, const QString& name);
// The directory search's pattern ("*" and "?", letter case ignored); a name
// without "." also matches as if it ended in "." (so "*." finds folders and
// names without an extension, "*.*" every name).
bool MatchesSearchPattern(const QString& pattern, const QString& name);

// Listing modes.
enum ListingMode : int { ListNames = 0, ListFullPaths = 1, ListBareNames = 2 };

// The path argument P of the listings: a folder, a folder and patterns such as
// *.txt;*.csv after its last separator, or patterns alone (the current folder).
// With isFolder clear, a P naming an existing folder (other than the root) is
// listed whole, and a folder part that names no folder raises message 211
// (information icon) and gives no entries. Names beginning with "." are never
// listed and such folders never entered.
//
// Files of one folder: mode 1 full paths, other modes names.
QStringList ListFiles(const QString& p, int mode, bool isFolder);
// Subfolders of one folder: mode 0 name + "/", 1 full path + "/", 2 name.
QStringList ListFolders(const QString& p, int mode, bool isFolder);
// Files of a folder and every folder below it (symbolic links to folders are
// not entered): mode 1 full paths, other modes paths relative to the folder.
// A folder's own files come first, then each subfolder's, in name order.
QStringList ListFilesDeep(const QString& p, int mode, bool isFolder);
// Folders at every depth below a folder that match the patterns (every
// subfolder is entered, matching or not): mode 0 relative path + "/", 1 full
// path + "/". An empty P gives no entries.
QStringList ListFoldersDeep(const QString& p, int mode, bool isFolder);

}  // namespace kiv
