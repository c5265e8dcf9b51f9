/*
 * Reads whole files, turns program text into Unicode with uniform line ends, and passes writes on
 * to ReplaceFileContents. Program text runs from ReadFileBytes through DecodeProgramText, which
 * picks the encoding and finishes in ToCrlfLineEnds. Failure travels back through the optional ok
 * flag, and no state is kept between calls.
 */
#include "platform/textfile.h"

#include <QFile>

#include "platform/codepage.h"
#include "platform/fileops.h"

namespace kiv {

QString ToFsPath(const QString& path) {
  QString p = path;
  p.replace(u'\\', u'/');
  return p;
}

bool IsFileSystemName(const QString& path) { return !path.contains(QChar(0)); }

QString ToLfLineEnds(const QString& text) {
  QString s = text;
  // Pairs go first: if lone CRs were replaced before them, "a\r\nb" would end up with two line
  // ends.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

QString ToCrlfLineEnds(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 16);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = text[i];
    if (c == u'\r') {
      // Skips the LF of a pair, so "\r\n" gives one line end while "\n\r" gives two.
      if (i + 1 < n && text[i + 1] == u'\n') ++i;
      out.append(QLatin1String("\r\n"));
    } else if (c == u'\n') {
      out.append(QLatin1String("\r\n"));
    } else {
      out.append(c);
    }
  }
  return out;
}

QString DecodeProgramText(QByteArrayView bytes) {
  static constexpr char kBom[] = "\xEF\xBB\xBF";
  QString text;
  if (bytes.startsWith(QByteArrayView(kBom, 3)))
    text = QString::fromUtf8(bytes.sliced(3));
  else if (!IsAscii(bytes) && IsValidUtf8(bytes))
    text = QString::fromUtf8(bytes);
  else
    text = FromCp932(bytes.toByteArray());
  return ToCrlfLineEnds(text);
}

QByteArray ReadFileBytes(const QString& path, bool* ok) {
  // Cleared up front so that each early return reports failure; an empty file that reads well
  // still sets it to true.
  if (ok) *ok = false;
  QString fsPath = ToFsPath(path);
  if (fsPath.isEmpty() || !IsFileSystemName(fsPath)) return {};
  QFile file(fsPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray data = file.readAll();
  // readAll can return part of a file when reading breaks off, so the error state decides and the
  // partial bytes are dropped.
  if (file.error() != QFileDevice::NoError) return {};
  if (ok) *ok = true;
  return data;
}

QString ReadProgramText(const QString& path, bool* ok) {
  bool read = false;
  QByteArray bytes = ReadFileBytes(path, &read);
  if (ok) *ok = read;
  if (!read) return {};
  return DecodeProgramText(bytes);
}

bool WriteFileAtomic(const QString& path, const QByteArray& data) {
  FileFailure failure;
  return ReplaceFileContents(path, data, failure);
}

}  // namespace kiv
