// Programs that come as something other than a text file: the files packed
// behind the engine's own executable, and compiled program files (.kvx).
#include "engine/program_files.h"

#include <optional>

#include "platform/busy.h"

#include <QByteArrayMatcher>
#include <algorithm>
#include <cmath>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdlib.h>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/folders.h"
#include "engine/helpers.h"
#include "engine/program_formats.h"
#include "engine/textkit.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

namespace kiv {

namespace {

const QString kExtractFailed = QStringLiteral("添付されたファイルの展開に失敗しました。\r");
constexpr qint64 kCopyPiece = 64 * 1024;

void ExtractionMessage(const QString& text, int icon) { MessageBox(text, icon, KIV().AppTitle); }

// A new folder in the temporary folder that only this user may enter; "" when
// none can be made.
QString MakeMaterialFolder() {
  QByteArray pattern = (ToFsPath(GetTempFolder()) + QStringLiteral("tXXXXXX")).toLocal8Bit();
  if (!mkdtemp(pattern.data())) return QString();
  return AddBackslash(QString::fromLocal8Bit(pattern));
}

// The offset just after "INFO:", searched from `from` to the end of the file in
// one pass; -1 when the file ends first.
qint64 FindMarkerEnd(QFile& exe, qint64 from) {
  static const QByteArray marker("INFO:");
  const QByteArrayMatcher matcher(marker);
  if (!exe.seek(from)) return -1;
  QByteArray window;
  qint64 windowStart = from;
  while (!exe.atEnd()) {
    const QByteArray piece = exe.read(kCopyPiece);
    if (piece.isEmpty()) break;
    window += piece;
    const qsizetype hit = matcher.indexIn(window);
    if (hit >= 0) return windowStart + hit + marker.size();
    // keep only what may begin a marker that the next piece completes
    const qsizetype keep = std::min<qsizetype>(window.size(), marker.size() - 1);
    windowStart += window.size() - keep;
    window = window.right(keep);
  }
  return -1;
}

// Copies `size` bytes from the executable's position into the new file; false
// when the file cannot be created or written.
bool CopyOut(QFile& exe, qint64 size, const QString& target) {
  QFile::remove(target);
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  for (qint64 left = size; left > 0;) {
    const QByteArray piece = exe.read(std::min(left, kCopyPiece));
    if (piece.isEmpty() || out.write(piece) != piece.size()) return false;
    left -= piece.size();
  }
  return out.flush();
}

// The index entries that follow the marker, the position of the first file's
// bytes in `filesAt`; false when the index does not fit the file or is no index.
bool ReadIndex(QFile& exe, qint64 markerEnd, QStringList& entries, qint64& filesAt) {
  if (!exe.seek(markerEnd)) return false;
  const QByteArray lengthBytes = exe.read(4);
  if (lengthBytes.size() != 4) return false;
  qint32 length = 0;
  for (int i = 3; i >= 0; --i) length = qint32((quint32(length) << 8) | quint8(lengthBytes[i]));
  if (length < 0 || length > exe.size() - (markerEnd + 4)) return false;
  QString index;
  if (!UnscrambleIndex(exe.read(length), index)) return false;
  entries = index.split(QChar(4));
  filesAt = markerEnd + 4 + length + (3 - length % 4);
  return true;
}

// The byte count of an index entry, or -1 when it is no count that fits the rest
// of the file; a size that is not a number reads as 0.
qint64 EntrySize(const QString& sizeText, qint64 available) {
  double size = 0;
  if (!SkipFailure([&] { size = ToNumber(sizeText); })) return -1;
  if (size < 0 || size != std::floor(size) || size > double(available)) return -1;
  return qint64(size);
}

// Extracts the entries; the extracted name of the first, "" when it was refused.
QString ExtractEntries(QFile& exe, const QStringList& entries, qint64 at, QStringList& written) {
  KIVEngine& e = KIV();
  QString program;
  bool first = true;
  for (const QString& entry : entries) {
    if (entry.isEmpty()) continue;
    const qsizetype comma = entry.indexOf(u',');
    const QString stored = comma < 0 ? entry : entry.left(comma);
    const qint64 size = EntrySize(comma < 0 ? QString() : entry.mid(comma + 1), exe.size() - at);
    if (size < 0) {
      ExtractionMessage(kExtractFailed + QStringLiteral("実行可能ファイルのデータが壊れています。"), MbIconStop);
      break;
    }
    const QString name = ExtractedName(stored);
    if (first) program = name;
    first = false;
    if (name.isEmpty()) {
      ExtractionMessage(QStringLiteral("「") + stored + QStringLiteral("」が展開できませんでした。"),
                        MbIconExclamation);
    } else {
      const QString target = e.MaterialFolder + name;
      written << name;
      exe.seek(at);
      if (!CopyOut(exe, size, ToFsPath(target))) {
        ExtractionMessage(name.compare(QStringLiteral("data.kiv"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("プログラムの展開に失敗しました。")
                              : QStringLiteral("「") + target + QStringLiteral("」が展開できませんでした。"),
                          MbIconExclamation);
      }
    }
    at += size + (4 - size % 4);
  }
  return program;
}

}  // namespace

QString ExtractAttachedFiles(const QString& exePath) {
  KIVEngine& e = KIV();
  e.ExtractedFiles.reset();
  e.MaterialFolder = MakeMaterialFolder();
  if (e.MaterialFolder.isEmpty()) {
    ExtractionMessage(kExtractFailed + QStringLiteral("一時フォルダを作成できませんでした。"), MbIconStop);
    return QString();
  }
  const qint64 start = OverlayOffset(exePath);
  if (start == 0) {
    ExtractionMessage(kExtractFailed + QStringLiteral("サイズの取得に失敗しました。"), MbIconStop);
    return QString();
  }
  QStringList written;
  QString program;
  QFile exe(ToFsPath(exePath));
  QStringList entries;
  qint64 filesAt = 0;
  const qint64 markerEnd = exe.open(QIODevice::ReadOnly) ? FindMarkerEnd(exe, start - 1) : -1;
  if (markerEnd < 0 || !ReadIndex(exe, markerEnd, entries, filesAt))
    ExtractionMessage(kExtractFailed + QStringLiteral("実行可能ファイルのデータが壊れています。"), MbIconStop);
  else
    program = ExtractEntries(exe, entries, filesAt, written);
  e.ExtractedFiles = written;
  return program;
}

QString ExtractWithProgress(const QString& executable) {
  KIVEngine& e = KIV();
  std::optional<BusyPointer> busy(std::in_place);
  const QString savedTitle = e.AppTitle;
  e.AppTitle = QStringLiteral("ファイルを展開中");
  QString name;
  SkipFailure([&] { name = ExtractAttachedFiles(executable); });
  busy.reset();
  e.AppTitle = savedTitle;
  return e.MaterialFolder + name;
}

void RemoveExtractedFiles() {
  KIVEngine& e = KIV();
  if (e.MaterialFolder.isEmpty()) return;
  const QString folder = ToFsPath(e.MaterialFolder);
  if (e.ExtractedFiles)
    for (const QString& name : *e.ExtractedFiles) QFile::remove(folder + name);
  // only an empty folder goes: files the program made there stay, and so does the folder
  QDir().rmdir(folder);
}

QString ReadCompiledProgram(const QString& path) {
  KIVEngine& e = KIV();
  if (e.MaterialFolder.isEmpty()) e.MaterialFolder = FolderOf(path);
  bool ok = false;
  const QByteArray compiled = ReadFileBytes(path, &ok);
  if (!ok) {
    RaiseError(201, IconStop, path, QString(), -1);
    return QString();
  }
  QString program;
  SkipFailure([&] { program = DecodeCompiledProgram(compiled); });
  return program;
}

}  // namespace kiv
