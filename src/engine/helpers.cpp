/*
 * Reads whole files, takes paths apart and reports Unix file modes as the attribute bits of the
 * language. Reading and attribute queries both start with one stat step, which turns the path into
 * its file system form and sorts failures into missing or unreadable. The reason then travels up
 * through the optional fault pointer, and the outer functions turn it into an empty text, a
 * failure or a message.
 */
#include "engine/helpers.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/restext.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

namespace kiv {

static bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// stat() of the path as the file system wants it; the reason when it fails.
static bool StatPath(const QString& path, struct stat& st, FileFault& fault) {
  // The name is checked before the system call, so an empty or invalid one counts as not found
  // without touching the disk.
  QString fsPath = ToFsPath(path);
  if (fsPath.isEmpty() || !IsFileSystemName(fsPath)) {
    fault = FileFault::NotFound;
    return false;
  }
  if (::stat(QFile::encodeName(fsPath).constData(), &st) == 0) {
    fault = FileFault::None;
    return true;
  }
  // These codes mean that no such file can be there; anything else, such as EACCES on a folder of
  // the path, counts as unreadable.
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      fault = FileFault::NotFound;
      break;
    default:
      fault = FileFault::Unreadable;
  }
  return false;
}

// ------------------------------------------------------------------ whole files

bool ReadBinaryFile(const QString& path, QByteArray& bytes, FileFault* fault) {
  bytes.clear();
  struct stat st {};
  FileFault f = FileFault::None;
  if (StatPath(path, st, f)) {
    // Stays false for a folder, which is therefore reported as unreadable although stat succeeded.
    bool ok = false;
    if (!S_ISDIR(st.st_mode)) bytes = ReadFileBytes(ToFsPath(path), &ok);
    if (!ok) f = FileFault::Unreadable;
  }
  if (fault) *fault = f;
  return f == FileFault::None;
}

QByteArray ReadBinaryFile(const QString& path) {
  QByteArray bytes;
  FileFault fault = FileFault::None;
  if (!ReadBinaryFile(path, bytes, &fault))
    Fail(fault == FileFault::NotFound ? QStringLiteral("file not found") : QStringLiteral("file not readable"));
  return bytes;
}

// A lone LF byte becomes CR LF; neither byte occurs inside a code page 932
// character, so this can be done on the bytes.
static QByteArray LoneLfToCrlf(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() + bytes.size() / 32);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Looks at the input rather than the output, so an existing CR LF stays as it is: "a\n\nb"
    // becomes "a\r\n\r\nb".
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out.append('\r');
    out.append(bytes[i]);
  }
  return out;
}

QString ReadTextFile(const QString& path, FileFault* fault) {
  QByteArray bytes;
  if (!ReadBinaryFile(path, bytes, fault)) return QString();
  return FromCp932(LoneLfToCrlf(bytes));
}

// ------------------------------------------------------------------ names and paths

QString FileNameOf(const QString& path) {
  // With neither separator both searches give -1, and mid(0) returns the whole text. A path that
  // ends in a separator gives an empty name.
  qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(cut + 1);
}

QString CutAtNul(const QString& text) {
  qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString RelativePath(const QString& base, const QString& path) {
  qsizetype n = 0;
  const qsizetype most = qMin(base.size(), path.size());
  while (n < most && base[n] == path[n]) ++n;
  // The common part must end between names (base /data/ and path /data2/f
  // share /data, but only / as a folder).
  auto between = [&](qsizetype k) {
    // Position 0 is accepted, which ends the backward loop. For /data/ and /data2/f the match of 5
    // characters is refused, since "2" follows in the path, and n falls back to 1.
    if (k == 0 || IsSeparator(path[k - 1])) return true;
    bool baseEnds = k == base.size() || IsSeparator(base[k]);
    bool pathEnds = k == path.size() || IsSeparator(path[k]);
    return baseEnds && pathEnds;
  };
  while (!between(n)) --n;
  QString rest = path.mid(n);
  auto separators = [](QStringView s) {
    qsizetype c = 0;
    for (QChar ch : s) c += IsSeparator(ch);
    return c;
  };
  // A name of the base counts when a separator follows it, so the base should end in one. /a/b/
  // has three separators and the shared /a/ has two, which gives one "..".
  qsizetype up = separators(base) - separators(QStringView(path).left(n));
  if (up <= 0) return rest;
  // ".." takes the separator the base is written with
  QChar sep = u'/';
  for (qsizetype i = base.size() - 1; i >= 0; --i)
    if (IsSeparator(base[i])) {
      sep = base[i];
      break;
    }
  QString prefix;
  for (qsizetype i = 0; i < up; ++i) prefix += QStringLiteral("..") + sep;
  return prefix + rest;
}

// ------------------------------------------------------------------ attributes

int FileAttributeBits(const QString& path, FileFault* fault) {
  struct stat st {};
  FileFault f = FileFault::None;
  bool ok = StatPath(path, st, f);
  if (fault) *fault = f;
  if (!ok) return -1;
  int bits = 0;
  // Only the owner's write bit decides, not whether this process may write.
  if (!(st.st_mode & S_IWUSR)) bits |= FileAttrReadOnly;
  QString name = ToFsPath(path);
  while (name.size() > 1 && name.endsWith(u'/')) name.chop(1);
  // Closing slashes are gone by now, so /home/.config/ is judged by ".config" and not by an empty
  // name.
  name = FileNameOf(name);
  if (name.startsWith(u'.') && name != QLatin1String(".") && name != QLatin1String("..")) bits |= FileAttrHidden;
  bits |= S_ISDIR(st.st_mode) ? FileAttrDirectory : FileAttrArchive;
  return bits;
}

bool HasFileAttr(const QString& path, const QString& attributeName) {
  int mask = 0;
  if (attributeName == QLatin1String("0")) {
    mask = 0;
  } else if (attributeName == QStringLiteral("フォルダ")) {
    mask = FileAttrDirectory;  // the table's 6 would mean hidden + system
  } else {
    // -1 stands for an unknown name and survives when the lookup fails.
    mask = -1;
    SkipFailure([&] { mask = GetResNumber(ResFileAttributes, attributeName); });
    if (mask == -1) {
      RaiseErrorText(QStringLiteral("取得したい属性を指定して下さい"), 40, IconExclamation);
      return false;
    }
  }
  FileFault fault = FileFault::None;
  int bits = FileAttributeBits(path, &fault);
  if (bits < 0) {
    RaiseError(fault == FileFault::NotFound ? 201 : 210, IconExclamation, path);
    return mask == 0;
  }
  // The empty mask is met by any file that could be examined.
  return (bits & mask) == mask;
}

}  // namespace kiv
