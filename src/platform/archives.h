// Archives on libarchive: kinds, writing zip and tar, safe extraction.
#pragma once
#include <QString>
#include <QStringList>

namespace kiv {

// The kind libarchive's detection finds in an existing file: "zip", "tar",
// "lzh", "cab", "rar" or empty.
QString DetectArchiveKind(const QString& path);

struct ArchiveReport {
  bool ok = true;
  int code = 0;          // the library's or the system's error number
  QString description;   // the library's words
};

// Writes the files and folders (relative to `base`, folders with all they
// hold) into a new archive that replaces `archive` only when complete. `kind`
// is "zip" or "tar"; `filter` for tar is "", "gzip", "bzip2" or "compress".
// Entries keep their relative folders, modes and times; zip names are UTF-8.
ArchiveReport WriteArchive(const QString& archive, const QString& kind, const QString& filter,
                           const QString& base, const QStringList& entries);

// Extracts every entry into `folder`. Entries naming a path outside it (a
// "..", an absolute path, a way through a link, a link leading out) and device
// nodes are skipped; no owners or set-id bits are set. `refused` counts the
// entries left out.
ArchiveReport ExtractArchive(const QString& archive, const QString& folder, int& refused);

// The entries one pattern of files names under `base`: a folder, a file, or a
// name with * and ? in its last part. Returns paths relative to `base`.
QStringList ExpandArchiveSource(const QString& base, const QString& source);

}  // namespace kiv
