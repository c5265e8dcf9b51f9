/*
 * Each call reads the whole file afresh into lines of raw bytes and decodes them one at a time to
 * find the section and the key. A change edits that list of lines and writes all of it back. Load
 * comes first, then FindSection, whose header and end bound the search of FindKey. The writing
 * calls take their FileChangeLock before Load and hold it past Save, so the read and the write
 * back belong together.
 */
#include "platform/inifile.h"

#include <QByteArrayList>
#include <QFileInfo>

#include "platform/codepage.h"
#include "platform/fileops.h"
#include "platform/textfile.h"

namespace kiv {

namespace {

// The profile calls drop half-width blanks and tabs only.
QString BlankTrim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.mid(b, e - b);
}

struct IniText {
  QByteArrayList Lines;  // without their line ends
};

// A missing file, or a name outside the file system, gives no lines and still counts as success,
// so that a write can start a new file. False means that an existing file could not be read; the
// writers then stop instead of replacing it with almost nothing.
bool Load(const QString& path, IniText& ini) {
  QString fsPath = ToFsPath(path);
  ini.Lines.clear();
  if (!IsFileSystemName(fsPath) || !QFileInfo::exists(fsPath)) return true;
  bool ok = false;
  QByteArray bytes = ReadFileBytes(fsPath, &ok);
  if (!ok) return false;
  if (bytes.isEmpty()) return true;
  ini.Lines = bytes.split('\n');
  // Bytes ending in a newline split into one piece too many: "a\nb\n" gives "a", "b" and "", and
  // the last is no line.
  if (bytes.endsWith('\n')) ini.Lines.removeLast();
  for (QByteArray& line : ini.Lines)
    if (line.endsWith('\r')) line.chop(1);
  return true;
}

bool Save(const QString& path, const IniText& ini) {
  QByteArray out;
  for (const QByteArray& line : ini.Lines) out += line + "\r\n";
  return WriteFileAtomic(ToFsPath(path), out);
}

bool SectionOfLine(const QString& line, QString& name) {
  QString t = BlankTrim(line);
  if (!t.startsWith(u'[')) return false;
  qsizetype close = t.indexOf(u']');
  // Text after the bracket is ignored, and without one the rest of the line is the name: "[ab] x"
  // and "[ab" both give "ab".
  name = BlankTrim(close < 0 ? t.mid(1) : t.mid(1, close - 1));
  return true;
}

bool KeyOfLine(const QString& line, QString& key, QString& value) {
  QString t = BlankTrim(line);
  if (t.startsWith(u';') || t.startsWith(u'[')) return false;
  // The first equals sign divides the line, so "a=b=c" is the key "a" with the value "b=c".
  qsizetype eq = t.indexOf(u'=');
  if (eq < 0) return false;
  key = BlankTrim(t.left(eq));
  value = BlankTrim(t.mid(eq + 1));
  return true;
}

// The section's header line and the line after its last line; false when absent.
bool FindSection(const IniText& ini, const QString& section, qsizetype& header, qsizetype& end) {
  QString name;
  header = -1;
  for (qsizetype i = 0; i < ini.Lines.size(); ++i) {
    if (!SectionOfLine(FromCp932(ini.Lines[i]), name)) continue;
    // Any header ends the section, even one that repeats its name.
    if (header >= 0) {
      end = i;
      return true;
    }
    if (name.compare(section, Qt::CaseInsensitive) == 0) header = i;
  }
  end = ini.Lines.size();
  return header >= 0;
}

qsizetype FindKey(const IniText& ini, qsizetype from, qsizetype end, const QString& key, QString* value) {
  QString k, v;
  for (qsizetype i = from; i < end; ++i) {
    if (!KeyOfLine(FromCp932(ini.Lines[i]), k, v)) continue;
    if (k.compare(key, Qt::CaseInsensitive) != 0) continue;
    if (value) *value = v;
    return i;
  }
  return -1;
}

}  // namespace

bool IniReadString(const QString& path, const QString& section, const QString& key, QString& value) {
  IniText ini;
  qsizetype header = 0, end = 0;
  if (!Load(path, ini) || !FindSection(ini, section, header, end)) return false;
  QString v;
  if (FindKey(ini, header + 1, end, key, &v) < 0) return false;
  // The length test keeps a single quote character from being taken for a pair. One pair is
  // removed, so inner quotes stay.
  if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0]) v = v.mid(1, v.size() - 2);
  value = v;
  return true;
}

bool IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value) {
  IniText ini;
  FileChangeLock lock(path);
  if (!Load(path, ini)) return false;
  QByteArray line = ToCp932(key + u'=' + value);
  qsizetype header = 0, end = 0;
  if (!FindSection(ini, section, header, end)) {
    ini.Lines << ToCp932(u'[' + section + u']') << line;
    return Save(path, ini);
  }
  qsizetype at = FindKey(ini, header + 1, end, key, nullptr);
  if (at >= 0) {
    ini.Lines[at] = line;
  } else {
    // after the section's last line that is not blank
    qsizetype last = end;
    while (last > header + 1 && BlankTrim(FromCp932(ini.Lines[last - 1])).isEmpty()) --last;
    // With the header at 0, a key at 1, blank lines at 2 and 3 and end 4, the new line goes in at
    // 2, before the blanks.
    ini.Lines.insert(last, line);
  }
  return Save(path, ini);
}

bool IniDeleteKey(const QString& path, const QString& section, const QString& key) {
  IniText ini;
  FileChangeLock lock(path);
  if (!Load(path, ini)) return false;
  qsizetype header = 0, end = 0;
  if (!FindSection(ini, section, header, end)) return true;
  qsizetype at = FindKey(ini, header + 1, end, key, nullptr);
  if (at < 0) return true;
  ini.Lines.removeAt(at);
  return Save(path, ini);
}

bool IniDeleteSection(const QString& path, const QString& section) {
  IniText ini;
  FileChangeLock lock(path);
  if (!Load(path, ini)) return false;
  qsizetype header = 0, end = 0;
  if (!FindSection(ini, section, header, end)) return true;
  // The end is exclusive, so the next section's header stays.
  ini.Lines.erase(ini.Lines.begin() + header, ini.Lines.begin() + end);
  return Save(path, ini);
}

}  // namespace kiv
