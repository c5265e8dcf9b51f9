/*
 * Turns a path with optional wildcard patterns into a list of file or folder names, and registers
 * the script functions that return such lists. A listing first splits its path into a folder and
 * lower-cased patterns, then reads that folder's sorted entries, drops dot names and keeps those a
 * pattern matches. The deep listings repeat the last steps for each subfolder they may enter.
 * Patterns are cut into tokens and matched with a single remembered star. The script functions
 * wrap the listings: they read a path and an option word, choose the mode and join the entries
 * into one text.
 */
#include "functions/listings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "engine/argsplit.h"
#include "engine/errors.h"
#include "engine/folders.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "platform/textfile.h"

namespace kiv {

// ------------------------------------------------------------------ folder entries

bool ReadFolderEntries(const QString& folder, QVector<FolderEntry>& entries) {
  // Cleared before any check, so a caller that ignores the result sees an empty list after a
  // failure, never old entries.
  entries.clear();
  const QString fsPath = ToFsPath(folder);
  // The empty test matters because QDir takes an empty path as the current directory.
  if (fsPath.isEmpty() || !IsFileSystemName(fsPath)) return false;
  QDir dir(fsPath);
  if (!dir.exists() || !dir.isReadable()) return false;
  const QFileInfoList infos =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  entries.reserve(infos.size());
  // isDir() follows symbolic links, so a link to a folder has both IsFolder and IsLink set.
  for (const QFileInfo& info : infos) entries.append(FolderEntry{info.fileName(), info.isDir(), info.isSymLink()});
  // Names equal but for case are ordered by a case-sensitive comparison, so "A.txt" comes before
  // "a.txt" and the order does not depend on how the directory was read.
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.Name < b.Name;
  });
  return true;
}

bool IsNormalFile(const QString& path) {
  // A negative value counts as no normal file; it must be tested first, since its set bits would
  // make the mask meaningless.
  const int bits = FileAttributeBits(path);
  return bits >= 0 && !(bits & (FileAttrDirectory | FileAttrHidden | FileAttrSystem));
}

// ------------------------------------------------------------------ patterns

namespace {

// One element of a wildcard pattern, matching one character (or, for a star,
// any run of them).
struct PatternToken {
  enum Kind { Literal, AnyOne, Digit, List, Star } kind = Literal;
  QChar ch;
  bool negated = false;
  QString list;  // pairs of range bounds: "aa" a single character, "az" a range

  bool Matches(QChar c) const {
    switch (kind) {
      case Literal: return c == ch;
      case AnyOne: return true;
      case Digit: return c >= u'0' && c <= u'9';
      case List: {
        bool in = false;
        // Steps through the bounds two at a time: "a-cx" is stored as "acxx", so "b" falls within
        // the first pair.
        for (qsizetype k = 0; k + 1 < list.size() && !in; k += 2) in = c >= list[k] && c <= list[k + 1];
        return in != negated;
      }
      // MatchTokens handles a star before it calls Matches, so a star never consumes a character
      // here.
      case Star: return false;
    }
    return false;
  }
};

// The characters of "[…]" from just after the "[" to the "]"; false when the
// list is not closed.
bool ParseList(QStringView pattern, qsizetype& i, PatternToken& token) {
  // Works on a copy, so the caller's position is unchanged when the list turns out to be unclosed.
  qsizetype k = i;
  token.kind = PatternToken::List;
  if (k < pattern.size() && pattern[k] == u'!') token.negated = true, ++k;
  for (; k < pattern.size() && pattern[k] != u']'; ++k) {
    QChar low = pattern[k], high = low;
    // A "-" forms a range only with a character other than "]" after it: "[a-]" lists "a" and "-"
    // as two single characters.
    if (k + 2 < pattern.size() && pattern[k + 1] == u'-' && pattern[k + 2] != u']') {
      high = pattern[k + 2];
      k += 2;
    }
    token.list.append(low).append(high);
  }
  if (k >= pattern.size()) return false;
  // Left on the "]" because the loop in Tokenize advances past it.
  i = k;  // at the "]"
  return true;
}

QVector<PatternToken> Tokenize(QStringView pattern, bool listSyntax) {
  QVector<PatternToken> tokens;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    PatternToken t;
    const QChar c = pattern[i];
    if (c == u'*') {
      t.kind = PatternToken::Star;
    } else if (c == u'?') {
      t.kind = PatternToken::AnyOne;
    } else if (listSyntax && c == u'#') {
      t.kind = PatternToken::Digit;
    } else if (listSyntax && c == u'[') {
      qsizetype at = i + 1;
      // A failed ParseList has already altered the token, so it is rebuilt as a plain "[". The
      // text after it is then read as ordinary pattern: "[a*" becomes "[", "a" and a star.
      if (ParseList(pattern, at, t))
        i = at;
      else
        t = PatternToken{PatternToken::Literal, c, false, QString()};
    } else {
      t.ch = c;
    }
    tokens.append(t);
  }
  return tokens;
}

// Every token but the star matches one character, so one remembered star is
// enough to backtrack.
bool MatchTokens(const QVector<PatternToken>& tokens, QStringView name) {
  // starJ is the latest star's token and starI the name position from which the tokens after it
  // are tried. For "*ab" and "aab", the try at 0 fails on the second "a", starI becomes 1, and
  // "ab" then matches to the end.
  qsizetype i = 0, j = 0, starJ = -1, starI = 0;
  const qsizetype n = name.size(), m = tokens.size();
  while (i < n) {
    if (j < m && tokens[j].kind == PatternToken::Star) {
      starJ = j++;
      starI = i;
    } else if (j < m && tokens[j].Matches(name[i])) {
      ++i, ++j;
    } else if (starJ >= 0) {
      j = starJ + 1;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (j < m && tokens[j].kind == PatternToken::Star) ++j;
  // The name is used up here, so the tokens must be too, apart from trailing stars, which match an
  // empty run.
  return j == m;
}

bool MatchesAny(const QStringList& patterns, const QString& name) {
  if (patterns.isEmpty()) return true;
  // Only the name is folded here; ResolveListingPath has already lower-cased the patterns.
  const QString lower = name.toLower();
  for (const QString& p : patterns)
    if (MatchesListPattern(p, lower)) return true;
  return false;
}

}  // namespace

bool MatchesListPattern(const QString& pattern, const QString& name) {
  return MatchTokens(Tokenize(pattern, true), name);
}

bool MatchesSearchPattern(const QString& pattern, const QString& name) {
  const QVector<PatternToken> tokens = Tokenize(pattern.toLower(), false);
  const QString lower = name.toLower();
  if (MatchTokens(tokens, lower)) return true;
  // "*." misses "readme" at first but matches "readme."; a name that has a dot gets no second try.
  return !lower.contains(u'.') && MatchTokens(tokens, lower + u'.');
}

// ------------------------------------------------------------------ listings

namespace {

// An empty pattern list lets every name through MatchesAny.
struct ListingPath {
  QString folder;  // ends in a separator
  QStringList patterns;
};

bool IsFolder(const QString& path) { return IsFileSystemName(path) && QFileInfo(ToFsPath(path)).isDir(); }

bool IsRootFolder(const QString& path) {
  return QDir::cleanPath(QFileInfo(ToFsPath(path)).absoluteFilePath()) == QLatin1String("/");
}

// The folder and the lower-cased patterns of P; false (after message 211) when
// its folder part names no folder.
bool ResolveListingPath(const QString& p, bool isFolder, ListingPath& out) {
  // The root exception also covers an empty P, which becomes "/" here: it goes on to the current
  // folder below instead of listing the root.
  if (!isFolder && IsFolder(p + u'/') && !IsRootFolder(p + u'/')) {
    out.folder = AddBackslash(p);
    out.patterns.clear();
    return true;
  }
  QString folder = FolderOf(p);
  const QString patternPart = FileNameOf(p);
  if (!isFolder && !folder.isEmpty() && !IsFolder(folder)) {
    RaiseError(211, IconInformation, p);
    return false;
  }
  if (folder.isEmpty()) folder = QDir::currentPath();
  out.folder = AddBackslash(folder);
  out.patterns = patternPart.isEmpty() ? QStringList() : patternPart.toLower().split(u';');
  return true;
}

bool Listed(const FolderEntry& e) { return !e.Name.startsWith(u'.'); }
// Links are left out so that one pointing back to a parent cannot make the recursion endless.
bool Entered(const FolderEntry& e) { return e.IsFolder && !e.IsLink && Listed(e); }

// `folder` and `prefix` must end in a separator or be empty, as names are appended directly.
// Patterns filter files only, so subfolders are entered whatever their names; one that cannot be
// read adds nothing and raises no message.
void FilesBelow(const QString& folder, const QStringList& patterns, int mode, const QString& prefix,
                QStringList& out) {
  QVector<FolderEntry> entries;
  if (!ReadFolderEntries(folder, entries)) return;
  for (const FolderEntry& e : entries)
    if (!e.IsFolder && Listed(e) && MatchesAny(patterns, e.Name))
      out.append(mode == ListFullPaths ? folder + e.Name : prefix + e.Name);
  for (const FolderEntry& e : entries)
    if (Entered(e)) FilesBelow(folder + e.Name + u'/', patterns, mode, prefix + e.Name + u'/', out);
}

// All matches of one level come before anything deeper: with "a", "b" and "a/x" the order is "a/",
// "b/", "a/x/".
void FoldersBelow(const QString& folder, const QStringList& patterns, int mode, const QString& prefix,
                  QStringList& out) {
  QVector<FolderEntry> entries;
  if (!ReadFolderEntries(folder, entries)) return;
  for (const FolderEntry& e : entries)
    if (e.IsFolder && Listed(e) && MatchesAny(patterns, e.Name))
      out.append((mode == ListFullPaths ? folder : prefix) + e.Name + u'/');
  for (const FolderEntry& e : entries)
    if (Entered(e)) FoldersBelow(folder + e.Name + u'/', patterns, mode, prefix + e.Name + u'/', out);
}

}  // namespace

QStringList ListFiles(const QString& p, int mode, bool isFolder) {
  ListingPath where;
  QStringList out;
  if (!ResolveListingPath(p, isFolder, where)) return out;
  QVector<FolderEntry> entries;
  ReadFolderEntries(where.folder, entries);
  for (const FolderEntry& e : entries)
    if (!e.IsFolder && Listed(e) && MatchesAny(where.patterns, e.Name))
      out.append(mode == ListFullPaths ? where.folder + e.Name : e.Name);
  return out;
}

QStringList ListFolders(const QString& p, int mode, bool isFolder) {
  ListingPath where;
  QStringList out;
  if (!ResolveListingPath(p, isFolder, where)) return out;
  QVector<FolderEntry> entries;
  ReadFolderEntries(where.folder, entries);
  for (const FolderEntry& e : entries) {
    if (!e.IsFolder || !Listed(e) || !MatchesAny(where.patterns, e.Name)) continue;
    if (mode == ListFullPaths)
      out.append(where.folder + e.Name + u'/');
    else if (mode == ListBareNames)
      out.append(e.Name);
    else
      out.append(e.Name + u'/');
  }
  return out;
}

QStringList ListFilesDeep(const QString& p, int mode, bool isFolder) {
  ListingPath where;
  QStringList out;
  if (ResolveListingPath(p, isFolder, where)) FilesBelow(where.folder, where.patterns, mode, QString(), out);
  return out;
}

QStringList ListFoldersDeep(const QString& p, int mode, bool isFolder) {
  ListingPath where;
  QStringList out;
  // An empty P is stopped before it can resolve to the current folder, unlike in the other
  // listings.
  if (p.isEmpty() || !ResolveListingPath(p, isFolder, where)) return out;
  FoldersBelow(where.folder, where.patterns, mode == ListFullPaths ? ListFullPaths : ListNames, QString(), out);
  return out;
}

// ------------------------------------------------------------------ functions

namespace {

// The path piece is evaluated; the option piece is compared as written.
void ListingArgs(const QString& args, QString& path, QString& option) {
  SplitArgs(args, false, {path, option});
  path = EvalValue(path);
}

bool IsBareNameOption(const QString& option, bool alsoDake) {
  return option == QStringLiteral("名前のみ") || (alsoDake && option == QStringLiteral("名前だけ"));
}

// The four listings share their reading: a path and an option word.
// 名前だけ names the bare-name form only where `dakeToo` says so.
template <QStringList (*List)(const QString&, int, bool)>
void ListingFunction(QString& result, QString& args, bool bareNames, bool dakeToo) {
  QString path, option;
  ListingArgs(args, path, option);
  // An option word that is not recognised, or not allowed for this listing, quietly leaves this
  // mode in force.
  int mode = ListNames;
  if (option == QStringLiteral("フルパス")) mode = ListFullPaths;
  else if (bareNames && IsBareNameOption(option, dakeToo)) mode = ListBareNames;
  QStringList entries = List(path, mode, false);
  result = ArrayToList(entries);
}

void FnListFiles(QString& result, QString& args) { ListingFunction<ListFiles>(result, args, true, true); }
void FnListFilesDeep(QString& result, QString& args) { ListingFunction<ListFilesDeep>(result, args, true, false); }
void FnListFolders(QString& result, QString& args) { ListingFunction<ListFolders>(result, args, true, true); }
void FnListFoldersDeep(QString& result, QString& args) { ListingFunction<ListFoldersDeep>(result, args, false, false); }

void FnListDrives(QString& result, QString&) {
  QStringList roots;
  for (int n = 0;; ++n) {
    QString root;
    // There is no count of drives to ask for: the index rises until GetDriveRoot fails, and
    // SkipFailure turns that failure into the end of the loop.
    if (!SkipFailure([&] { root = GetDriveRoot(n); })) break;
    roots.append(root);
  }
  result = roots.join(u',');
}

}  // namespace

void RegisterListingFunctions(NameTable& t) {
  RegisterFunction(t, FnListFiles, QStringLiteral("ファイル一覧"), 1);
  RegisterFunction(t, FnListFilesDeep, QStringLiteral("全ファイル一覧"), 1);
  RegisterFunction(t, FnListFolders, QStringLiteral("フォルダ一覧"), 1);
  RegisterFunction(t, FnListFoldersDeep, QStringLiteral("全フォルダ一覧"), 1);
  RegisterFunction(t, FnListDrives, QStringLiteral("ドライブ一覧"), 0);
}

}  // namespace kiv
