/*
 * Resolves an archive command's source text to entry names and passes reading and writing on to
 * the archive module. Each call asks for the module again; without it the kind is empty and the
 * reports carry ok = false with a description.
 */
#include "platform/archives.h"

#include <QDir>
#include <QFileInfo>

#include "platform/archivemodule.h"
#include "platform/modules.h"

namespace kiv {

namespace {

const ArchiveModule* Archives() { return Module<ArchiveModule>("archive"); }

ArchiveReport NoModule() {
  ArchiveReport r;
  r.ok = false;
  r.description = QStringLiteral("libarchive is not available");
  return r;
}

// The entry and, for a folder, everything below it, parents first.
void Collect(const QString& base, const QString& name, QStringList& out) {
  out << name;
  const QFileInfo info(QDir(base).filePath(name));
  // A linked folder is listed but not entered, so a link pointing back up the tree cannot make the
  // recursion endless.
  if (!info.isDir() || info.isSymLink()) return;
  const QDir dir(info.filePath());
  for (const QString& child : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name))
    Collect(base, name + u'/' + child, out);
}

}  // namespace

QString DetectArchiveKind(const QString& path) {
  const ArchiveModule* m = Archives();
  return m ? m->DetectKind(path) : QString();
}

// The names stay relative to the base, or to the current directory when it is empty; a source that
// matches nothing gives an empty list.
QStringList ExpandArchiveSource(const QString& base, const QString& source) {
  QStringList out;
  QString s = source;
  s.replace(u'\\', u'/');
  while (s.endsWith(u'/') && s.size() > 1) s.chop(1);
  const qsizetype slash = s.lastIndexOf(u'/');
  const QString folder = slash >= 0 ? s.left(slash + 1) : QString();
  // 「docs\a*.txt」 splits into folder "docs/" and last "a*.txt", and a match comes out as
  // "docs/a1.txt". Without a slash the folder is empty and last is the whole text.
  const QString last = s.mid(slash + 1);
  const QDir root(base.isEmpty() ? QDir::currentPath() : base);
  if (last.contains(u'*') || last.contains(u'?')) {
    const QDir dir(root.filePath(folder.isEmpty() ? QStringLiteral(".") : folder));
    // As a Qt name filter "*.*" needs a dot in the name; "*" also takes names without an
    // extension.
    QString pattern = last == QStringLiteral("*.*") ? QStringLiteral("*") : last;
    for (const QString& name :
         dir.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
      Collect(root.path(), folder + name, out);
  } else if (!last.isEmpty() && QFileInfo::exists(root.filePath(s))) {
    Collect(root.path(), s, out);
  } else if (last.isEmpty() || source.endsWith(u'/')) {
    for (const QString& name :
         QDir(root.filePath(s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
      Collect(root.path(), folder + name, out);
  }
  return out;
}

ArchiveReport WriteArchive(const QString& archive, const QString& kind, const QString& filter, const QString& base,
                           const QStringList& entries) {
  const ArchiveModule* m = Archives();
  return m ? m->Write(archive, kind, filter, base, entries) : NoModule();
}

ArchiveReport ExtractArchive(const QString& archive, const QString& folder, int& refused) {
  // Zeroed first, so the caller has a defined count even when there is no module.
  refused = 0;
  const ArchiveModule* m = Archives();
  return m ? m->Extract(archive, folder, refused) : NoModule();
}

}  // namespace kiv
