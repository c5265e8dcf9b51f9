/*
 * Packs files into an archive or unpacks one for the two statement handlers at the end. Both bind
 * their particles, ask for write permission before evaluating operands, and settle the format with
 * ArchiveKind before anything is written or extracted. Packing also turns the source text into
 * entries relative to a base folder. The outcome comes back as an ArchiveReport, and a failed one
 * is raised as a message by ReportFailure.
 */
#include "commands/archivecmds.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/protection.h"
#include "engine/restext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "platform/archives.h"

namespace kiv {

namespace {

bool WriteAllowed() { return KIV().PermissionCheckOff || CheckPermission(PermFileWrite); }

// The switches are evaluated as the archivers' were, so a faulty expression
// still reports; entries always keep their folders, modes and times.
void EvaluateSwitches(const QString& de) {
  if (de.isEmpty()) return;
  QString text = de;
  text.replace(QStringLiteral("＆"), QStringLiteral("＋"));
  EvalWithResNames(202, text);
}

// Gives an empty name for plain tar and for a tar recognised only by its contents; tgz gives gzip.
QString TarFilterFor(const QString& extension) {
  if (extension == QStringLiteral("tgz")) return QStringLiteral("gzip");
  if (extension == QStringLiteral("tb2") || extension == QStringLiteral("tbz")) return QStringLiteral("bzip2");
  if (extension == QStringLiteral("taz") || extension == QStringLiteral("z")) return QStringLiteral("compress");
  return QString();
}

bool IsAbsolute(const QString& path) { return path.startsWith(u'/') || (path.size() > 1 && path[1] == u':'); }

// The entries of the source relative to the base, by the rules of the list
// form (the shortest folder of the items is the base) and of a single name
// (an absolute one gives its own folder as the base).
QStringList SourceEntries(QString& source, QString& base) {
  QStringList entries;
  if (NextSeparator(source, 0, true) > 0) {
    QStringList items = ListToArray(source);
    // Only lengths are compared, so the items are expected to share the leading folder. With
    // folder texts of 5 and 3 characters, the base is the first item's first 3 characters and
    // every item drops its first 3.
    qsizetype shortest = items.isEmpty() ? 0 : items.first().size();
    for (const QString& item : items) shortest = qMin(shortest, FolderOf(item).size());
    base = items.isEmpty() ? base : items.first().left(shortest);
    for (const QString& item : items) entries << ExpandArchiveSource(base, item.mid(shortest));
    return entries;
  }
  if (IsAbsolute(source)) {
    base = FolderOf(source);
    QString name = FileNameOf(source);
    // An absolute path that ends with its folder has no name left, so the pattern *.* is passed
    // instead.
    return ExpandArchiveSource(base, name.isEmpty() ? QStringLiteral("*.*") : name);
  }
  return ExpandArchiveSource(base, source);
}

// The description is shown only when the code is 0; a 0 without a description is shown as 1, so
// the message never gives error number zero.
void ReportFailure(int number, const ArchiveReport& r) {
  if (r.code == 0 && !r.description.isEmpty()) {
    RaiseError(999, IconExclamation, r.description);
    return;
  }
  RaiseError(number, IconExclamation, QStringLiteral("エラー番号：") + QString::number(r.code ? r.code : 1));
}

}  // namespace

// A listed extension decides without a look at the contents, which are consulted only for the
// other extensions.
QString ArchiveKind(QString& path) {
  const QString ext = ExtensionOf(path);
  if (ext == QStringLiteral("lzh") || ext == QStringLiteral("cab") || ext == QStringLiteral("zip") ||
      ext == QStringLiteral("gca") || ext == QStringLiteral("rar"))
    return ext;
  static const QStringList tars = {"tar", "taz", "tgz", "tb2", "tbz", "z"};
  if (tars.contains(ext)) return QStringLiteral("tar");
  return DetectArchiveKind(path);
}

void CmdCompress(StatementRecord& rec) {
  QString de = QStringLiteral("で"), kara = QStringLiteral("から");
  BindParticlesVar(rec, {&de, &kara});
  if (!WriteAllowed()) return;
  QString base = EvalValue(kara);
  QString source = EvalValue(rec.WoArg);
  QString archive = EvalValue(rec.HeArg);
  EvaluateSwitches(de);
  const QString kind = ArchiveKind(archive);
  if (kind == QStringLiteral("gca") || kind == QStringLiteral("rar") || kind == QStringLiteral("lzh") ||
      kind == QStringLiteral("cab")) {
    RaiseError(205, IconStop, ExtensionOf(archive).toUpper());
    return;
  }
  if (kind.isEmpty()) {
    RaiseError(206, IconStop);
    return;
  }
  // Has to run before WriteArchive, since a list or an absolute source replaces the base taken
  // from から.
  const QStringList entries = SourceEntries(source, base);
  const ArchiveReport r =
      WriteArchive(archive, kind, kind == QStringLiteral("tar") ? TarFilterFor(ExtensionOf(archive)) : QString(),
                   base, entries);
  if (!r.ok) ReportFailure(207, r);
}

void CmdExtract(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  if (!WriteAllowed()) return;
  QString archive = EvalValue(rec.WoArg);
  const QString folder = EvalValue(rec.HeArg);
  EvaluateSwitches(de);
  const QString kind = ArchiveKind(archive);
  if (kind.isEmpty()) {
    RaiseError(206, IconStop);
    return;
  }
  if (kind == QStringLiteral("gca")) {
    RaiseError(999, IconExclamation, QStringLiteral("GCA形式の書庫は読めません。"));
    return;
  }
  int refused = 0;
  const ArchiveReport r = ExtractArchive(archive, folder.isEmpty() ? QDir::currentPath() : folder, refused);
  if (!r.ok) {
    ReportFailure(208, r);
    return;
  }
  // Extraction can succeed as a whole while some entries were refused; those are reported once,
  // with the permission error's number, whatever their count.
  if (refused > 0) RaiseError(208, IconExclamation, QStringLiteral("エラー番号：") + QString::number(EACCES));
}

}  // namespace kiv
