/*
 * Writes and reads shortcuts as desktop entries, turns byte counts into short size texts, and
 * answers script calls about folders, files and paths. An Exec value passes two layers on its way
 * out, argument quoting and then entry escaping, and GetShortcutTarget undoes them in the opposite
 * order. The Fn functions leave their answer in result; those that take arguments evaluate the
 * argument text first, and several hand bad input to Fail or FailOverflow. RegisterPathFunctions
 * ties each of them to its script name.
 */
#include "functions/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/folders.h"
#include "engine/functions.h"
#include "engine/helpers.h"
#include "engine/protection.h"
#include "engine/reghelpers.h"
#include "engine/textkit.h"
#include "functions/datetime.h"
#include "functions/listings.h"
#include "platform/textfile.h"

namespace kiv {

// ------------------------------------------------------------------ shortcuts

namespace {

// Written as the first line of a shortcut and compared with the whole trimmed line on reading, so
// one constant keeps both sides in step.
const QString kEntryGroup = QStringLiteral("[Desktop Entry]");

// A value of a desktop entry: backslash, line breaks, tab and a leading space escaped.
QString EscapeEntryValue(const QString& value) {
  // The backslash has to be doubled: without that, the text C:\new would come back from
  // UnescapeEntryValue with a line break in place of \n. Only a space at index 0 needs \s, because
  // the reader trims the value before it unescapes it.
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\\') out += QLatin1String("\\\\");
    else if (c == u'\n') out += QLatin1String("\\n");
    else if (c == u'\r') out += QLatin1String("\\r");
    else if (c == u'\t') out += QLatin1String("\\t");
    else if (c == u' ' && i == 0) out += QLatin1String("\\s");
    else out += c;
  }
  return out;
}

// Reverses EscapeEntryValue in one pass. Each backslash consumes the character after it, so a
// doubled backslash followed by n gives a backslash and the letter n, not a line break. An unknown
// escape keeps its character and loses the backslash; a lone backslash at the end stays.
QString UnescapeEntryValue(const QString& value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\' || i + 1 >= value.size()) {
      out += value[i];
      continue;
    }
    const QChar c = value[++i];
    if (c == u's') out += u' ';
    else if (c == u'n') out += u'\n';
    else if (c == u'r') out += u'\r';
    else if (c == u't') out += u'\t';
    else out += c;
  }
  return out;
}

// One argument of an Exec line, quoted so that any path survives.
QString QuoteExecArgument(const QString& arg) {
  // Inside the quotes a backslash goes before a double quote, backtick, dollar sign or backslash.
  // A percent sign is doubled instead, since a single one starts a field code in an Exec line: 50%
  // $x becomes "50%% \$x".
  QString out = QStringLiteral("\"");
  for (QChar c : arg) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
    if (c == u'%') out += u'%';
    out += c;
  }
  return out + u'"';
}

// The first argument of an (unescaped) Exec line.
QString FirstExecArgument(const QString& exec) {
  // Expects text that UnescapeEntryValue has already handled, so only the Exec quoting is left to
  // undo. Given "/opt/a b/100%%" -x it returns /opt/a b/100%, stopping at the closing quote; an
  // unquoted argument ends at the first space. Empty or blank input gives the empty text.
  QString out;
  qsizetype i = 0;
  while (i < exec.size() && exec[i] == u' ') ++i;
  const bool quoted = i < exec.size() && exec[i] == u'"';
  if (quoted) ++i;
  for (; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted && c == u'"') break;
    if (!quoted && c == u' ') break;
    // A backslash protects the next character only inside quotes, so an escaped quote does not end
    // the argument.
    if (quoted && c == u'\\' && i + 1 < exec.size()) {
      out += exec[++i];
      continue;
    }
    // Steps over the first sign of a doubled percent, and the shared append below then adds one
    // instead of two.
    if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') ++i;
    out += c;
  }
  return out;
}

}  // namespace

bool CreateShortcut(const QString& linkPath, const QString& targetPath, const QString& workingFolder,
                    const QString& arguments, const QString& iconFile, int iconIndex, int showCommand,
                    int hotKey) {
  (void)iconIndex, (void)showCommand, (void)hotKey;
  // An empty path is refused without a message, unlike a failed write further down.
  if (linkPath.isEmpty() || targetPath.isEmpty()) return false;
  const QString target = ToFsPath(targetPath);
  const QFileInfo info(target);
  const bool exists = IsFileSystemName(target) && info.exists();
  // A target that does not exist counts as a program, and so does a document once arguments are
  // given, because a link entry has no place for them. The isFile test matters because folders
  // usually carry the execute permission too and must become links.
  const bool program = !arguments.isEmpty() || !exists || (info.isFile() && info.isExecutable());
  QString name = QFileInfo(ToFsPath(linkPath)).completeBaseName();
  // A link file named just .desktop has an empty base name, so the entry is named after the target
  // instead.
  if (name.isEmpty()) name = info.fileName();
  QStringList lines{kEntryGroup, QStringLiteral("Version=1.0"), QStringLiteral("Name=") + EscapeEntryValue(name)};
  if (program) {
    QString exec = QuoteExecArgument(target);
    // Arguments go in as written, without quoting, so that several stay separate; only percent
    // signs are doubled, to keep them from being read as field codes.
    if (!arguments.isEmpty()) exec += u' ' + QString(arguments).replace(u'%', QStringLiteral("%%"));
    // Entry escaping comes after Exec quoting, so backslashes added by the quoting are doubled
    // again. The reader relies on this order.
    lines << QStringLiteral("Type=Application") << QStringLiteral("Exec=") + EscapeEntryValue(exec);
    if (!workingFolder.isEmpty()) lines << QStringLiteral("Path=") + EscapeEntryValue(ToFsPath(workingFolder));
  } else {
    lines << QStringLiteral("Type=Link")
          << QStringLiteral("URL=") + EscapeEntryValue(QUrl::fromLocalFile(info.absoluteFilePath()).toString());
  }
  if (!iconFile.isEmpty()) lines << QStringLiteral("Icon=") + EscapeEntryValue(ToFsPath(iconFile));
  if (!WriteFileAtomic(linkPath, (lines.join(u'\n') + u'\n').toUtf8())) {
    RaiseError(999, IconExclamation, QStringLiteral("ショートカットを書き込めません: ") + linkPath);
    return false;
  }
  return true;
}

QString GetShortcutTarget(const QString& linkPath) {
  if (linkPath.isEmpty()) return QString();
  bool ok = false;
  const QByteArray bytes = ReadFileBytes(linkPath, &ok);
  if (!ok) {
    RaiseError(999, IconExclamation, QStringLiteral("ショートカットを読み込めません: ") + linkPath);
    return QString();
  }
  QString type, exec, url;
  bool inEntry = false;
  // Keys count only inside the desktop entry group, so an Exec of some other group in the same
  // file cannot replace the main one. When a key is repeated inside the group, the last value
  // wins.
  for (const QString& raw : QString::fromUtf8(bytes).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(u'[')) {
      inEntry = line == kEntryGroup;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (!inEntry || eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    // The trim must come before the unescaping, or a leading space stored as \s would be lost
    // again.
    const QString value = UnescapeEntryValue(line.mid(eq + 1).trimmed());
    if (key == QLatin1String("Type")) type = value;
    else if (key == QLatin1String("Exec")) exec = value;
    else if (key == QLatin1String("URL")) url = value;
  }
  if (type == QLatin1String("Link") && !url.isEmpty()) {
    const QUrl u(url);
    // A link to a local file yields a plain path; any other address is returned as it was stored.
    return u.isLocalFile() ? u.toLocalFile() : url;
  }
  if (type == QLatin1String("Application") && !exec.isEmpty()) return FirstExecArgument(exec);
  // Reached for an unknown or absent Type, and also for a known Type whose URL or Exec is empty.
  RaiseError(999, IconExclamation, QStringLiteral("ショートカットではありません: ") + linkPath);
  return QString();
}

// ------------------------------------------------------------------ byte counts

QString FormatByteSize(qint64 bytes) {
  // Negative counts end here too and are printed as bytes.
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" バイト");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = double(bytes) / 1024.0;
  // The unit moves up at 1000, not at 1024, so no more than three digits stand before the point:
  // 1024000 bytes are 1000 KB and become 0.97 MB. The limit of 5 keeps the index inside kUnits.
  int unit = 0;
  while (value >= 1000.0 && unit < 5) value /= 1024.0, ++unit;
  // three significant digits, the rest cut off
  const int decimals = value < 10.0 ? 2 : value < 100.0 ? 1 : 0;
  // Scaling, flooring and dividing back cuts the digits: 100000 bytes are 97.65625 KB, scaled by
  // 10 to 976.56, floored to 976 and shown as 97.6 KB. The tiny addend keeps a product that lands
  // just under a whole number from losing a digit.
  const double scale = decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
  const double shown = std::floor(value * scale + 1e-9) / scale;
  return QString::number(shown, 'f', decimals) + u' ' + QLatin1String(kUnits[unit]);
}

// ------------------------------------------------------------------ functions

namespace {

void FnTempFolder(QString& result, QString&) { result = GetTempFolder(); }
void FnDesktopFolder(QString& result, QString&) { result = GetSpecialFolder(0); }
void FnFavoritesFolder(QString& result, QString&) { result = GetSpecialFolder(6); }
// Without the process permission, result is left as it came in. The permission is not even asked
// for when checks are switched off.
void FnStartupFolder(QString& result, QString&) {
  if (KIV().PermissionCheckOff || CheckPermission(PermProcess)) result = GetSpecialFolder(7);
}
void FnProgramsMenuFolder(QString& result, QString&) { result = GetSpecialFolder(2); }
void FnProgramFilesFolder(QString& result, QString&) {
  result = AddBackslash(RegRead(RegLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"),
                                QStringLiteral("ProgramFilesDir"), QString(), QString()));
}
void FnStartMenuFolder(QString& result, QString&) { result = GetSpecialFolder(11); }
void FnSendToFolder(QString& result, QString&) { result = GetSpecialFolder(9); }
void FnMyDocumentsFolder(QString& result, QString&) { result = GetSpecialFolder(5); }
void FnProfileFolder(QString& result, QString&) { result = GetSpecialFolder(40); }
void FnWindowsFolder(QString& result, QString&) { result = AddBackslash(GetWindowsFolder()); }
void FnSystemFolder(QString& result, QString&) { result = AddBackslash(GetSystemFolder()); }
void FnWorkFolder(QString& result, QString&) { result = AddBackslash(QDir::currentPath()); }
void FnCurrentProgramFolder(QString& result, QString&) { result = AddBackslash(FolderOf(KIV().ProgramPath)); }
void FnProgramFileName(QString& result, QString&) { result = FileNameOf(KIV().ProgramPath); }

// The first entry in name order that the directory search gives for a folder
// and a name pattern; fails when there is none.
QString FirstSearchEntry(const QString& folder, const QString& pattern, bool withFolders) {
  // Relies on ReadFolderEntries for the name order and returns the first match. An empty folder
  // text means the current folder, an empty pattern means every name.
  QVector<FolderEntry> entries;
  if (!ReadFolderEntries(folder.isEmpty() ? QDir::currentPath() : folder, entries)) Fail();
  if (withFolders) {
    // The second prepend lands in front of the first, so the list starts with "." and then "..",
    // ahead of the real entries.
    entries.prepend(FolderEntry{QStringLiteral(".."), true, false});
    entries.prepend(FolderEntry{QStringLiteral("."), true, false});
  }
  const QString p = pattern.isEmpty() ? QStringLiteral("*") : pattern;
  for (const FolderEntry& e : entries)
    if ((withFolders || !e.IsFolder) && MatchesSearchPattern(p, e.Name)) return e.Name;
  Fail();
}

void FnFindFile(QString& result, QString& args) {
  const QString pattern = EvalValue(args);
  result = FirstSearchEntry(FolderOf(pattern), FileNameOf(pattern), false);
}

void FnFindFolder(QString& result, QString& args) {
  // The pattern is fixed and the argument is taken whole as the folder, unlike FnFindFile, which
  // splits its argument into folder and name pattern.
  result = FirstSearchEntry(AddBackslash(EvalValue(args)), QStringLiteral("*."), true);
}

void FnFindDrive(QString& result, QString& args) {
  qint16 n = 0;
  double v = 0;
  if (!ParseNumeric(EvalValue(args), v)) Fail();
  // Text that is no number fails, while a number outside 16 bits, such as 40000, is an overflow.
  if (!ToInt16(v, n)) FailOverflow();
  result = GetDriveRoot(n);
}

// The file's facts; fails for a path that names nothing.
QFileInfo ExistingEntry(const QString& path) {
  // These tests come before the disk is asked, so callers can use the returned facts without
  // checking existence again.
  if (path.isEmpty() || !IsFileSystemName(path)) Fail();
  QFileInfo info(ToFsPath(path));
  if (!info.exists()) Fail();
  return info;
}

void FnFileSize(QString& result, QString& args) {
  const QFileInfo info = ExistingEntry(EvalValue(args));
  if (info.isDir()) Fail();
  result = QString::number(info.size());
}

void FnFileDate(QString& result, QString& args) {
  const QDateTime when = ExistingEntry(EvalValue(args)).lastModified();
  const QDate d = when.date();
  const QTime t = when.time();
  // The time part is whole seconds since midnight with the fraction cut: 01:00:00.900 is 3600900
  // ms and gives 3600.
  result = DateTimeText(DateTime{DaysFromCivil(d.year(), d.month(), d.day()), t.msecsSinceStartOfDay() / 1000});
}

void FnHasFileAttribute(QString& result, QString& args) {
  QString path, attribute;
  SplitArgs(args, true, {path, attribute});
  // The script's truth values are texts here: -1 for true and 0 for false.
  result = HasFileAttr(path, attribute) ? QStringLiteral("-1") : QStringLiteral("0");
}

void FnFolderPart(QString& result, QString& args) { result = FolderOf(EvalValue(args)); }
void FnNamePart(QString& result, QString& args) { result = FileNameOf(EvalValue(args)); }
// Only the name counts: a "." in a folder name is no extension.
void FnExtensionPart(QString& result, QString& args) { result = ExtensionOf(FileNameOf(EvalValue(args))); }

void FnRelativePath(QString& result, QString& args) {
  QString base, path;
  SplitArgs(args, true, {base, path});
  result = RelativePath(base, path);
}

void FnShortcutTarget(QString& result, QString& args) { result = GetShortcutTarget(EvalValue(args)); }

// Texts shorter than 10 characters are read as 32-bit counts (a negative one
// wraps to its unsigned value), longer ones as 64-bit counts.
void FnFormatByteSize(QString& result, QString& args) {
  const QString text = EvalValue(args);
  double v = 0;
  if (!ParseNumeric(text, v)) Fail();
  if (text.size() < 10) {
    qint32 n = 0;
    if (!ToInt32(v, n)) FailOverflow();
    // Going through quint32 does the wrapping: -1 becomes 4294967295 and is shown as 3.99 GB. A
    // direct cast to qint64 would keep it negative and print -1 as bytes.
    result = FormatByteSize(qint64(quint32(n)));
    return;
  }
  const double r = RoundHalfEven(v);
  // The upper bound is 2 to the power 63, which no longer fits in qint64, hence the strict
  // comparison. Writing the test as a negated range also sends NaN to the overflow.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) FailOverflow();
  result = FormatByteSize(qint64(r));
}

}  // namespace

// Where a fifth argument is given, its words follow the order of the parts: ファイル属性 takes the path
// before の and the attribute before について.
void RegisterPathFunctions(NameTable& t) {
  RegisterFunction(t, FnTempFolder, QStringLiteral("テンポラリフォルダ"), 0);
  RegisterFunction(t, FnDesktopFolder, QStringLiteral("デスクトップフォルダ,デスクトップ"), 0);
  RegisterFunction(t, FnFavoritesFolder, QStringLiteral("お気に入りフォルダ"), 0);
  RegisterFunction(t, FnStartupFolder, QStringLiteral("スタートアップフォルダ"), 0);
  RegisterFunction(t, FnProgramsMenuFolder, QStringLiteral("プログラムフォルダ"), 0);
  RegisterFunction(t, FnProgramFilesFolder, QStringLiteral("プログラムファイルフォルダ"), 0);
  RegisterFunction(t, FnStartMenuFolder, QStringLiteral("スタートメニューフォルダ"), 0);
  RegisterFunction(t, FnSendToFolder, QStringLiteral("送るフォルダ"), 0);
  RegisterFunction(t, FnMyDocumentsFolder, QStringLiteral("マイドキュメントフォルダ,マイドキュメント"), 0);
  RegisterFunction(t, FnProfileFolder, QStringLiteral("プロファイルフォルダ"), 0);
  RegisterFunction(t, FnWindowsFolder, QStringLiteral("ウィンドウズフォルダ"), 0);
  RegisterFunction(t, FnSystemFolder, QStringLiteral("システムフォルダ"), 0);
  RegisterFunction(t, FnWorkFolder, QStringLiteral("作業フォルダ"), 0);
  RegisterFunction(t, FnCurrentProgramFolder, QStringLiteral("今の位置"), 0);
  RegisterFunction(t, FnProgramFileName, QStringLiteral("アプリのファイル名"), 0);
  RegisterFunction(t, FnFindFile, QStringLiteral("ファイル検索"), 0);
  RegisterFunction(t, FnFindFolder, QStringLiteral("フォルダ検索"), 0);
  RegisterFunction(t, FnFindDrive, QStringLiteral("ドライブ検索"), 0);
  RegisterFunction(t, FnFileSize, QStringLiteral("ファイルサイズ"), 1);
  RegisterFunction(t, FnFileDate, QStringLiteral("ファイル更新日"), 1);
  RegisterFunction(t, FnHasFileAttribute, QStringLiteral("ファイル属性"), 2, QStringLiteral("の,について"));
  RegisterFunction(t, FnFolderPart, QStringLiteral("フォルダだけ"), 1);
  RegisterFunction(t, FnNamePart, QStringLiteral("名前だけ"), 1);
  RegisterFunction(t, FnExtensionPart, QStringLiteral("拡張子だけ"), 1);
  RegisterFunction(t, FnRelativePath, QStringLiteral("相対パス"), 0);
  RegisterFunction(t, FnShortcutTarget, QStringLiteral("ショートカット取得"), 1);
  RegisterFunction(t, FnFormatByteSize, QStringLiteral("ファイルサイズ形式"), 1);
}

}  // namespace kiv
