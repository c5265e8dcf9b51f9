/*
 * Keeps a Windows-style registry in one REGEDIT4 text file, held in memory as a tree of keys under
 * fixed roots. Each store operation first syncs the tree with the file, then walks to a key by its
 * path; a change takes the file lock before the sync and afterwards writes the whole tree back.
 * Names and strings pass through code page 932, in memory as in the file. The application settings
 * at the end are string values under a fixed path of the current user's root.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/codepage.h"
#include "platform/fileops.h"
#include "platform/textfile.h"

namespace kiv {

// ------------------------------------------------------------------ root keys

static const char* const kRootNames[] = {
    nullptr,           "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
    "HKEY_USERS",      "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};
// Must equal the number of entries in kRootNames; it also sizes the store's array of roots. Slot 0
// has no name, so loops over the roots start at 1.
static constexpr int kRootCount = 8;

QString RegRootName(int root) {
  if (root <= RegNoRoot || root >= kRootCount) return QString();
  return QString::fromLatin1(kRootNames[root]);
}

// The comparison is exact in letter case; Parse puts the name in upper case before asking.
int RegRootFromName(const QString& name) {
  for (int r = 1; r < kRootCount; ++r)
    if (name == QLatin1String(kRootNames[r])) return r;
  return RegNoRoot;
}

// ------------------------------------------------------------------ the tree

namespace {

struct RegValue {
  QString Name;
  RegValueData Value;
};

// Sub-keys are held by pointer, so a RegKey* stays valid while siblings are added. Values lie
// directly in their vector, so a RegValue* is good only until the next value is added or erased.
struct RegKey {
  QString Name;
  std::vector<RegValue> Values;                  // in the order of creation
  std::vector<std::unique_ptr<RegKey>> SubKeys;  // sorted, letter case ignored

  RegKey* Child(const QString& name) const {
    for (const auto& k : SubKeys)
      if (k->Name.compare(name, Qt::CaseInsensitive) == 0) return k.get();
    return nullptr;
  }
  // Does not look for an existing child of that name: the caller must have asked Child first, or
  // the key would be there twice. The insertion point keeps the order that SubKeyNames and the
  // saved file show.
  RegKey* AddChild(const QString& name) {
    auto at = SubKeys.begin();
    while (at != SubKeys.end() && (*at)->Name.compare(name, Qt::CaseInsensitive) < 0) ++at;
    auto key = std::make_unique<RegKey>();
    key->Name = name;
    RegKey* raw = key.get();
    SubKeys.insert(at, std::move(key));
    return raw;
  }
  RegValue* FindValue(const QString& name) {
    for (auto& v : Values)
      if (v.Name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
  }
  // An existing value keeps its place and the spelling of its first writing; only type and data
  // change. After "Size", a write to "SIZE" still lists "Size".
  void SetValue(const QString& name, const RegValueData& value) {
    if (RegValue* v = FindValue(name)) v->Value = value;
    else Values.push_back(RegValue{name, value});
  }
};

// The name as the code page 932 registry holds it.
QString StoredName(const QString& name) { return FromCp932(ToCp932(name)); }

// The file is read line by line, so a line break within a name would tear its line in two when
// read back.
bool IsValidName(const QString& name) {
  return !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
}

// Splits a sub-key path into names; false for an empty name inside the path
// (a leading "\" or "\\"). Trailing "\" are dropped.
bool SplitKeyPath(const QString& subKey, QStringList& parts) {
  // An empty result with true means the root itself. "Software\App\" gives Software and App, "\"
  // alone gives the root, while "\App" and "A\\B" fail on their empty name.
  parts.clear();
  QString path = subKey;
  while (path.endsWith(u'\\')) path.chop(1);
  if (path.isEmpty()) return true;
  for (const QString& p : path.split(u'\\')) {
    if (p.isEmpty() || !IsValidName(p)) return false;
    parts << StoredName(p);
  }
  return true;
}

// Tells whether the file on disk is still the one that was read. Size and nanoseconds are included
// so that a rewrite in place within the same second can be noticed.
struct FileId {
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  long MtimeSec = 0;
  long MtimeNsec = 0;
  bool operator==(const FileId&) const = default;
};

// When stat fails, the default id is returned. Two such ids compare equal, so a file that stays
// missing is not looked at again as a change.
FileId IdentityOf(const QString& path) {
  FileId id;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
  id.Exists = true;
  id.Dev = st.st_dev;
  id.Ino = st.st_ino;
  id.Size = st.st_size;
  id.MtimeSec = long(st.st_mtim.tv_sec);
  id.MtimeNsec = long(st.st_mtim.tv_nsec);
  return id;
}

// ------------------------------------------------------------------ REGEDIT4 text

QString Hex2(uchar b) { return QStringLiteral("%1").arg(uint(b), 2, 16, QLatin1Char('0')); }

QString Quoted(const QString& text) {
  QString s = text;
  // Backslashes are doubled first; in the other order the backslash put before a quote would
  // itself be doubled. The text a"b becomes "a\"b".
  s.replace(u'\\', QStringLiteral("\\\\"));
  s.replace(u'"', QStringLiteral("\\\""));
  return u'"' + s + u'"';
}

// A string value is written "…" only when that form reads back to the same bytes.
bool PlainStringForm(const RegValueData& v, QString& text) {
  // Exactly one NUL is allowed, at the end, because ReadData appends exactly one to a quoted text.
  // Data with none, or with another inside, has to go out as hex to keep its bytes.
  if (v.Type != RegTypeString || !v.Data.endsWith('\0')) return false;
  QByteArray body = v.Data.chopped(1);
  if (body.contains('\0')) return false;
  text = FromCp932(body);
  if (ToCp932(text) != body) return false;
  // Line breaks and other control characters would not survive the line-wise, trimmed reading; a
  // tab within the text does.
  for (QChar c : text)
    if (c.unicode() < 0x20 && c != u'\t') return false;
  return true;
}

// hex lines are broken as regedit breaks them: ",\" and two spaces on the next line.
void AppendHexValue(QString& out, const QString& prefix, const QByteArray& data) {
  QString line = prefix;
  for (qsizetype i = 0; i < data.size(); ++i) {
    QString token = Hex2(uchar(data[i]));
    if (i + 1 < data.size()) token += u',';
    // The limit leaves room for the "\" within 78 columns. A prefix of 8 characters, as in
    // "a"=hex: with its quotes, takes 23 tokens of 3 (8 + 69 = 77) and breaks before the 24th. The
    // second test stops a line holding only the indent from being broken again.
    if (line.size() + token.size() > 77 && line != QLatin1String("  ")) {
      out += line + QStringLiteral("\\\r\n");
      line = QStringLiteral("  ");
    }
    line += token;
  }
  out += line + QStringLiteral("\r\n");
}

void AppendValue(QString& out, const RegValue& v) {
  // The value with the empty name is the key's default value, written as @.
  QString prefix = (v.Name.isEmpty() ? QStringLiteral("@") : Quoted(v.Name)) + u'=';
  QString text;
  if (PlainStringForm(v.Value, text)) {
    out += prefix + Quoted(text) + QStringLiteral("\r\n");
  } else if (v.Value.Type == RegTypeDword && v.Value.Data.size() == 4) {
    quint32 n = 0;
    // The bytes are stored lowest first, so they are gathered from the last: 01 02 00 00 gives
    // 0x201 and is written dword:00000201. A dword of another length falls through to the hex(N)
    // form.
    for (int i = 3; i >= 0; --i) n = (n << 8) | uchar(v.Value.Data[i]);
    out += prefix + QStringLiteral("dword:%1\r\n").arg(n, 8, 16, QLatin1Char('0'));
  } else if (v.Value.Type == RegTypeBinary) {
    AppendHexValue(out, prefix + QStringLiteral("hex:"), v.Value.Data);
  } else {
    // Takes whatever has no form of its own, strings that PlainStringForm refused included; the
    // type number in hex lets ReadData restore the type.
    AppendHexValue(out, prefix + QStringLiteral("hex(%1):").arg(v.Value.Type, 0, 16), v.Value.Data);
  }
}

void AppendKey(QString& out, const RegKey& key, const QString& path, bool isRoot) {
  // Every key below a root gets its line, so that empty keys survive; a root
  // only when it holds values.
  if (!isRoot || !key.Values.empty()) {
    out += u'[' + path + QStringLiteral("]\r\n");
    for (const RegValue& v : key.Values) AppendValue(out, v);
    out += QStringLiteral("\r\n");
  }
  // Parents go out before their sub-keys, each line with the full path from the root, so the order
  // of the lines carries no nesting.
  for (const auto& sub : key.SubKeys) AppendKey(out, *sub, path + u'\\' + sub->Name, false);
}

// Reads a "…" text with the escapes \\ and \" from `at` (which holds the opening
// quote); `at` ends after the closing quote. False when it does not close or an
// unknown escape occurs.
bool ReadQuoted(const QString& line, qsizetype& at, QString& text) {
  text.clear();
  for (qsizetype i = at + 1; i < line.size(); ++i) {
    QChar c = line[i];
    if (c == u'"') {
      at = i + 1;
      return true;
    }
    if (c == u'\\') {
      if (i + 1 >= line.size()) return false;
      QChar n = line[++i];
      if (n != u'\\' && n != u'"') return false;
      text += n;
    } else {
      text += c;
    }
  }
  return false;
}

// The digits are checked here because toUInt in base 16 would also take forms such as "0x1F".
// `maxDigits` bounds the value: 2 digits fit a byte, 8 fit 32 bits.
bool ReadHexNumber(QStringView digits, int maxDigits, quint32& n) {
  if (digits.isEmpty() || digits.size() > maxDigits) return false;
  for (QChar c : digits) {
    char16_t u = c.unicode();
    bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    if (!hex) return false;
  }
  bool ok = false;
  n = digits.toString().toUInt(&ok, 16);
  return ok;
}

bool ReadHexBytes(QStringView list, QByteArray& bytes) {
  bytes.clear();
  // A value may hold no bytes at all. Otherwise each item needs one or two digits, so "01,,02" and
  // a comma at the end are refused.
  if (list.trimmed().isEmpty()) return true;
  for (QStringView item : list.split(u',')) {
    quint32 b = 0;
    if (!ReadHexNumber(item.trimmed(), 2, b)) return false;
    bytes.append(char(b));
  }
  return true;
}

// The data part of a value line: "…", dword:, hex: or hex(N):.
bool ReadData(const QString& data, RegValueData& v) {
  if (data.startsWith(u'"')) {
    qsizetype at = 0;
    QString text;
    // Only blanks may follow the closing quote.
    if (!ReadQuoted(data, at, text) || !data.mid(at).trimmed().isEmpty()) return false;
    v.Type = RegTypeString;
    v.Data = ToCp932(text) + QByteArray(1, '\0');
    return true;
  }
  // The lower-case copy serves only to recognise the keyword; the data is cut from the original
  // text.
  QString lower = data.toLower();
  if (lower.startsWith(QLatin1String("dword:"))) {
    quint32 n = 0;
    if (!ReadHexNumber(QStringView(data).mid(6).trimmed(), 8, n)) return false;
    v.Type = RegTypeDword;
    v.Data = QByteArray(4, '\0');
    // The reverse of AppendValue: dword:00000201 becomes the bytes 01 02 00 00.
    for (int i = 0; i < 4; ++i) v.Data[i] = char((n >> (8 * i)) & 0xFF);
    return true;
  }
  if (lower.startsWith(QLatin1String("hex:"))) {
    v.Type = RegTypeBinary;
    return ReadHexBytes(QStringView(data).mid(4), v.Data);
  }
  if (lower.startsWith(QLatin1String("hex("))) {
    qsizetype close = data.indexOf(QLatin1String("):"));
    quint32 type = 0;
    // In "hex(7):" the ")" is at 5, so one digit is taken from position 4; "hex():" leaves none
    // and fails.
    if (close < 0 || !ReadHexNumber(QStringView(data).mid(4, close - 4), 8, type)) return false;
    v.Type = type;
    return ReadHexBytes(QStringView(data).mid(close + 2), v.Data);
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------------ the store

struct RegistryStore::Impl {
  QString Path;
  std::unique_ptr<RegKey> Roots[kRootCount];
  bool Loaded = false;
  bool Broken = false;  // the file could not be read or parsed
  FileId Identity;
  QString Error;

  // Frees all the keys, so no RegKey* may be kept across a call of Sync. Slot 0 stays null, which
  // is why Key checks the root number before using it.
  void Clear() {
    for (int r = 1; r < kRootCount; ++r) {
      Roots[r] = std::make_unique<RegKey>();
      Roots[r]->Name = RegRootName(r);
    }
  }

  // Makes the tree match the file (read once, then again when it was replaced).
  bool Sync() {
    // The identity is taken before the reading: if the file changes in between, the next call sees
    // a different identity and reads again.
    FileId now = IdentityOf(Path);
    // A failed reading is remembered too, so an unchanged bad file is refused without parsing it
    // again.
    if (Loaded && now == Identity) return !Broken;
    Clear();
    Loaded = true;
    Identity = now;
    Broken = false;
    // No file counts as an empty registry, and the first change creates it.
    if (!now.Exists) return true;
    bool ok = false;
    QByteArray bytes = ReadFileBytes(Path, &ok);
    if (!ok) {
      Broken = true;
      Error = QStringLiteral("%1: cannot be read").arg(Path);
      return false;
    }
    if (!Parse(FromCp932(bytes))) {
      // Changes give up when Sync fails, so a file that could not be understood is not overwritten
      // with a partial tree. Clear drops the keys read before the bad line.
      Broken = true;
      Clear();
      return false;
    }
    return true;
  }

  bool Fail(int line, const char* why) {
    Error = QStringLiteral("%1 line %2: %3").arg(Path).arg(line).arg(QLatin1String(why));
    return false;
  }

  bool Parse(const QString& text);

  // Other engines may share the file: a change re-reads it under the lock.
  FileChangeLock LockForChange() {
    // The folder may not exist before the first change, so it is made before the lock is asked
    // for.
    QDir().mkpath(QFileInfo(Path).absolutePath());
    return FileChangeLock(Path);
  }

  bool Save() {
    // The whole tree is written each time, hence the need to sync under the lock first: otherwise
    // another process's changes would be lost.
    QString out = QStringLiteral("REGEDIT4\r\n\r\n");
    for (int r = 1; r < kRootCount; ++r) AppendKey(out, *Roots[r], Roots[r]->Name, true);
    QFileInfo info(Path);
    QDir().mkpath(info.absolutePath());
    if (!WriteFileAtomic(Path, ToCp932(out))) {
      Error = QStringLiteral("%1: cannot be written").arg(Path);
      Loaded = false;  // the change did not reach the file: forget it
      return false;
    }
    // Takes over the identity of the new file, so that the next Sync does not read back our own
    // writing.
    Identity = IdentityOf(Path);
    return true;
  }

  // The key of the path, created when `create`; none for a bad root or path.
  RegKey* Key(int root, const QString& subKey, bool create) {
    if (root <= RegNoRoot || root >= kRootCount) {
      Error = QStringLiteral("no such root key");
      return nullptr;
    }
    QStringList parts;
    // All names are checked before the walk starts, so a bad path creates no keys on the way to
    // its bad part.
    if (!SplitKeyPath(subKey, parts)) {
      Error = QStringLiteral("bad key path: %1").arg(subKey);
      return nullptr;
    }
    RegKey* key = Roots[root].get();
    for (const QString& p : parts) {
      RegKey* next = key->Child(p);
      if (!next) {
        if (!create) {
          Error = QStringLiteral("no such key: %1").arg(subKey);
          return nullptr;
        }
        next = key->AddChild(p);
      }
      key = next;
    }
    return key;
  }
};

// Fills the tree through the same Key and SetValue that changes use. Key lines that repeat a path
// therefore add to one key, and of values with the same name the last one wins. The first fault
// ends the reading, and Sync then discards the tree.
bool RegistryStore::Impl::Parse(const QString& text) {
  QStringList lines = text.split(u'\n');
  bool header = false;
  RegKey* current = nullptr;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int lineNo = int(i + 1);
    // Trimming also removes the carriage return left by splitting at the line feed.
    QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    // The header must be the first line that is neither blank nor a comment.
    if (!header) {
      if (line != QLatin1String("REGEDIT4")) return Fail(lineNo, "not a REGEDIT4 file");
      header = true;
      continue;
    }
    if (line.startsWith(u'[')) {
      if (!line.endsWith(u']')) return Fail(lineNo, "unclosed key line");
      QString path = line.mid(1, line.size() - 2);
      qsizetype cut = path.indexOf(u'\\');
      int root = RegRootFromName((cut < 0 ? path : path.left(cut)).toUpper());
      if (root == RegNoRoot) return Fail(lineNo, "unknown root key");
      QString sub = cut < 0 ? QString() : path.mid(cut + 1);
      // SplitKeyPath would drop a trailing "\", so the file's stricter rule is kept here.
      if (cut >= 0 && (sub.isEmpty() || sub.endsWith(u'\\'))) return Fail(lineNo, "bad key path");
      current = Key(root, sub, true);
      if (!current) return Fail(lineNo, "bad key path");
      continue;
    }
    if (!current) return Fail(lineNo, "value outside a key");
    QString name;
    qsizetype at = 0;
    if (line.startsWith(u'@')) {
      at = 1;
    } else if (!line.startsWith(u'"') || !ReadQuoted(line, at, name)) {
      return Fail(lineNo, "bad value name");
    }
    if (at >= line.size() || line[at] != u'=') return Fail(lineNo, "missing \"=\"");
    QString data = line.mid(at + 1).trimmed();
    // Only hex data continues on further lines. The index moves on inside the loop, so joined
    // lines are not read as values, and faults are reported at the line where the value began.
    if (data.toLower().startsWith(QLatin1String("hex"))) {
      while (data.endsWith(u'\\')) {
        if (++i >= lines.size()) return Fail(lineNo, "continuation at the end of the file");
        data.chop(1);
        data += lines[i].trimmed();
      }
    }
    RegValueData value;
    if (!ReadData(data, value)) return Fail(lineNo, "bad value data");
    current->SetValue(name, value);
  }
  // A blank file passes as an empty registry; one with nothing but comments does not.
  if (!header && !text.trimmed().isEmpty()) return Fail(1, "not a REGEDIT4 file");
  return true;
}

// Nothing is read yet: the roots start empty and the first operation loads the file.
RegistryStore::RegistryStore(QString filePath) : d(std::make_unique<Impl>()) {
  d->Path = std::move(filePath);
  d->Clear();
}

RegistryStore::~RegistryStore() = default;

const QString& RegistryStore::FilePath() const { return d->Path; }
// Success does not clear the text, so it has meaning only just after a call that failed.
QString RegistryStore::LastError() const { return d->Error; }

bool RegistryStore::KeyExists(int root, const QString& subKey) {
  // The empty path names the root, which exists whenever the file can be read and the root number
  // is good.
  return d->Sync() && d->Key(root, subKey, false) != nullptr;
}

bool RegistryStore::CreateKey(int root, const QString& subKey) {
  // The lock is held until the function returns, so the sync, the change and the save are one step
  // for other engines using the lock.
  const auto lock = d->LockForChange();
  if (!d->Sync()) return false;
  // An existing key needs no rewriting of the file.
  if (d->Key(root, subKey, false)) return true;
  return d->Key(root, subKey, true) && d->Save();
}

bool RegistryStore::ReadValue(int root, const QString& subKey, const QString& name, RegValueData& out) {
  if (!d->Sync()) return false;
  RegKey* key = d->Key(root, subKey, false);
  if (!key) return false;
  // The name is put in its stored form first, since that is how WriteValue and the file hold it.
  // On failure `out` is left as it was.
  RegValue* v = key->FindValue(StoredName(name));
  if (!v) {
    d->Error = QStringLiteral("no such value: %1").arg(name);
    return false;
  }
  out = v->Value;
  return true;
}

bool RegistryStore::WriteValue(int root, const QString& subKey, const QString& name,
                               const RegValueData& value) {
  const auto lock = d->LockForChange();
  if (!d->Sync()) return false;
  // Checked before Key creates anything, so a refused name leaves no new key in memory.
  if (!IsValidName(name)) {
    d->Error = QStringLiteral("bad value name");
    return false;
  }
  RegKey* key = d->Key(root, subKey, true);
  if (!key) return false;
  key->SetValue(StoredName(name), value);
  return d->Save();
}

bool RegistryStore::DeleteValue(int root, const QString& subKey, const QString& name) {
  const auto lock = d->LockForChange();
  if (!d->Sync()) return false;
  RegKey* key = d->Key(root, subKey, false);
  if (!key) return false;
  RegValue* v = key->FindValue(StoredName(name));
  if (!v) {
    d->Error = QStringLiteral("no such value: %1").arg(name);
    return false;
  }
  // The pointer's distance from the start of the vector is the index: the third value gives 2.
  key->Values.erase(key->Values.begin() + (v - key->Values.data()));
  return d->Save();
}

bool RegistryStore::DeleteKey(int root, const QString& subKey, bool withSubKeys) {
  const auto lock = d->LockForChange();
  if (!d->Sync()) return false;
  QStringList parts;
  if (!SplitKeyPath(subKey, parts) || parts.isEmpty()) {
    d->Error = QStringLiteral("a root key cannot be deleted");
    return false;
  }
  QString leaf = parts.takeLast();
  // The parent is looked up rather than the key, because the parent owns it and must erase it.
  RegKey* parent = d->Key(root, parts.join(u'\\'), false);
  RegKey* key = parent ? parent->Child(leaf) : nullptr;
  if (!key) {
    d->Error = QStringLiteral("no such key: %1").arg(subKey);
    return false;
  }
  if (!key->SubKeys.empty() && !withSubKeys) {
    d->Error = QStringLiteral("the key has sub-keys: %1").arg(subKey);
    return false;
  }
  auto& subs = parent->SubKeys;
  for (auto it = subs.begin(); it != subs.end(); ++it)
    if (it->get() == key) {
      // Erasing the owning pointer frees the key with everything below it; `key` must not be used
      // after this.
      subs.erase(it);
      break;
    }
  return d->Save();
}

bool RegistryStore::ValueNames(int root, const QString& subKey, QStringList& names) {
  // Cleared before anything can fail, so a caller never sees names from an earlier call. The
  // default value appears as an empty name.
  names.clear();
  if (!d->Sync()) return false;
  RegKey* key = d->Key(root, subKey, false);
  if (!key) return false;
  for (const RegValue& v : key->Values) names << v.Name;
  return true;
}

bool RegistryStore::SubKeyNames(int root, const QString& subKey, QStringList& names) {
  names.clear();
  if (!d->Sync()) return false;
  RegKey* key = d->Key(root, subKey, false);
  if (!key) return false;
  for (const auto& k : key->SubKeys) names << k->Name;
  return true;
}

// ------------------------------------------------------------------ the user's store

QString UserRegistryPath() {
  QString named = qEnvironmentVariable("KIVARO_REGISTRY");
  if (!named.isEmpty()) return named;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/kivaro/registry.reg");
}

RegistryStore& UserRegistry() {
  // Only a cache of the file: the store reads the file again when it changes.
  static std::unique_ptr<RegistryStore> store;
  QString path = UserRegistryPath();
  // The path is worked out at every call, so a changed environment takes effect. The old store is
  // then destroyed, so callers must not keep the returned reference.
  if (!store || store->FilePath() != path) store = std::make_unique<RegistryStore>(path);
  return *store;
}

// ------------------------------------------------------------------ per-application settings

QString AppSettingsKey(const QString& app, const QString& section) {
  // A "\" inside `app` or `section` makes further key levels. With an empty section the path ends
  // in "\", which SplitKeyPath drops, leaving the application's own key.
  return QStringLiteral("Software\\VB and VBA Program Settings\\") + app + u'\\' + section;
}

bool ReadAppSetting(const QString& app, const QString& section, const QString& key, QString& value) {
  RegValueData v;
  if (!UserRegistry().ReadValue(RegCurrentUser, AppSettingsKey(app, section), key, v)) return false;
  // Other types are not converted but count as not found; an expandable string is returned with
  // its variables unexpanded.
  if (v.Type != RegTypeString && v.Type != RegTypeExpandString) return false;
  QByteArray bytes = v.Data;
  qsizetype nul = bytes.indexOf('\0');
  // The text ends at the first NUL, and data stored without one is taken whole.
  if (nul >= 0) bytes.truncate(nul);
  value = FromCp932(bytes);
  return true;
}

bool SaveAppSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  // The closing NUL belongs to the data: "abc" is stored as 4 bytes, and without it the value
  // could not be saved in the quoted form.
  RegValueData v{RegTypeString, ToCp932(value) + QByteArray(1, '\0')};
  return UserRegistry().WriteValue(RegCurrentUser, AppSettingsKey(app, section), key, v);
}

bool DeleteAppSetting(const QString& app, const QString& section, const QString& key) {
  // An empty key name stands for the whole section, which goes with its sub-keys.
  if (key.isEmpty()) return UserRegistry().DeleteKey(RegCurrentUser, AppSettingsKey(app, section), true);
  return UserRegistry().DeleteValue(RegCurrentUser, AppSettingsKey(app, section), key);
}

}  // namespace kiv
