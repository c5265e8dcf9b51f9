#include "engine/listtext.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "platform/fileops.h"
#include "platform/textfile.h"

namespace kiv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

inline bool IsListSeparator(QChar c) { return c == u'、' || c == u'，'; }

struct ListEscape {
  QStringView plain;  // the text an escape stands for
  QStringView code;
  bool inDictValues;
};
// The escapes never overlap (each is a brace, marks and a brace), so one pass
// gives what the replacements one after another give, and no written escape is
// escaped again.
constexpr ListEscape Escapes[] = {
    {u"{", u"{[}", true},  {u"}", u"{]}", true},  {u"\r\n", u"{*n}", true},
    {u"、", u"{//}", false}, {u",", u"{**}", false}, {u"，", u"{*/}", false},
};

inline bool MayStartEscape(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u == u'{' || u == u'}' || u == u'\r' || u == u',';
  return u == u'、' || u == u'，';
}

// The escape for the text at s[i] (its width in `width`), or null.
inline const ListEscape* EscapeAt(QStringView s, qsizetype i, bool dictOnly, qsizetype& width) {
  if (!MayStartEscape(s[i])) return nullptr;
  const QStringView rest = s.mid(i);
  for (const ListEscape& e : Escapes) {
    if ((dictOnly && !e.inDictValues) || !rest.startsWith(e.plain)) continue;
    width = e.plain.size();
    return &e;
  }
  return nullptr;
}

// The escape whose code stands at s[i], or null.
inline const ListEscape* CodeAt(QStringView s, qsizetype i, bool dictOnly) {
  const QStringView rest = s.mid(i);
  for (const ListEscape& e : Escapes)
    if ((!dictOnly || e.inDictValues) && rest.startsWith(e.code)) return &e;
  return nullptr;
}

QString Escape(const QString& text, bool dictOnly) {
  const QStringView s(text);
  const QChar* c = s.data();
  qsizetype i = 0, width = 1;
  while (i < s.size() && (!MayStartEscape(c[i]) || !EscapeAt(s, i, dictOnly, width))) ++i;
  if (i == s.size()) return text;
  QString out;
  out.reserve(text.size() + 16);
  qsizetype run = 0;
  while (i < s.size()) {
    if (const ListEscape* e = EscapeAt(s, i, dictOnly, width)) {
      out.append(s.mid(run, i - run));
      out.append(e->code);
      run = i += width;
    } else {
      ++i;
    }
  }
  out.append(s.mid(run));
  return out;
}

QString Unescape(const QString& text, bool dictOnly) {
  const QStringView s(text);
  qsizetype i = s.indexOf(u'{');
  if (i < 0) return text;
  QString out;
  out.reserve(text.size());
  qsizetype run = 0;
  while (i >= 0) {
    const ListEscape* e = CodeAt(s, i, dictOnly);
    if (!e) {
      i = s.indexOf(u'{', i + 1);
      continue;
    }
    out.append(s.mid(run, i - run));
    out.append(e->plain);
    run = i + e->code.size();
    i = s.indexOf(u'{', run);
  }
  out.append(s.mid(run));
  return out;
}

}  // namespace

QString EscapeListItem(const QString& text, bool unescape) {
  return unescape ? Unescape(text, false) : Escape(text, false);
}

QString EscapeDictValue(const QString& text, bool unescape) {
  return unescape ? Unescape(text, true) : Escape(text, true);
}

QString SplitToList(const QString& text, QStringView delimiter, std::vector<qsizetype>* separators) {
  if (text.isEmpty()) return QString();
  if (delimiter.isEmpty()) return EscapeListItem(text);
  const QStringView s(text);
  const qsizetype n = s.size(), dn = delimiter.size();
  const QChar first = delimiter[0];
  const auto delimiterAt = [&](qsizetype i) { return s[i] == first && (dn == 1 || s.mid(i).startsWith(delimiter)); };
  // a delimiter of one character stands wherever it occurs: the separators are counted at once
  if (separators && dn == 1) separators->reserve(size_t(s.count(first)));
  // one pass over the text: a piece ends where the next delimiter begins
  QString list(n + n / 16 + 16, Qt::Uninitialized);  // room for a few escapes
  QChar* out = list.data();
  qsizetype w = 0;
  const auto room = [&](qsizetype more) {
    if (w + more <= list.size()) [[likely]]
      return;
    list.resize(std::max(2 * list.size(), w + more));
    out = list.data();
  };
  for (qsizetype i = 0; i < n;) {
    qsizetype width = 1;
    const ListEscape* e = nullptr;
    if (delimiterAt(i)) {
      room(1);
      if (separators) separators->push_back(w);
      out[w++] = u',';
      i += dn;
      continue;
    }
    // a CRLF is escaped only where both stand in one piece
    if (MayStartEscape(s[i]) && !(s[i] == u'\r' && i + 1 < n && delimiterAt(i + 1)))
      e = EscapeAt(s, i, false, width);
    if (!e) {
      room(1);
      out[w++] = s[i++];
      continue;
    }
    room(e->code.size());
    std::copy(e->code.begin(), e->code.end(), out + w);
    w += e->code.size();
    i += width;
  }
  list.resize(w);
  return list;
}

void NormalizeSeparators(QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  const QChar* c = text.constData();
  while (i < n && !IsListSeparator(c[i])) ++i;
  if (i == n) return;
  QChar* d = text.data();
  for (; i < n; ++i)
    if (IsListSeparator(d[i])) d[i] = u',';
}

QStringList ListToArray(QString& text) {
  NormalizeSeparators(text);
  QStringList items;
  if (text.isEmpty()) return items;
  for (QStringView item : QStringView(text).split(u',')) {
    const QString t = item.toString();
    items.append(IsNumeric(t) ? t : EscapeListItem(t, true));
  }
  return items;
}

QString ArrayToList(QStringList& items, QStringView delimiter) {
  for (QString& item : items)
    if (!IsNumeric(item)) item = EscapeListItem(item);
  return items.join(delimiter);
}

QStringList TableCells(QString& table) {
  NormalizeSeparators(table);
  QStringList cells;
  for (QStringView row : QStringView(table).split(CRLF)) {
    if (row.isEmpty()) continue;
    for (QStringView cell : row.split(u',')) cells.append(EscapeListItem(cell.toString(), true));
  }
  return cells;
}

QStringList TableColumn(const QString& table, int column) {
  if (column < 0) {
    RaiseErrorText(QStringLiteral("列番号が正しくありません。"), 99, IconInformation);
    return {};
  }
  QString copy = table;
  if (column == 0) return TableCells(copy);
  NormalizeSeparators(copy);
  QStringList entries;
  for (QStringView row : QStringView(copy).split(CRLF)) {
    qsizetype start = 0;
    int k = 1;
    for (; k < column && start >= 0; ++k) {
      start = row.indexOf(u',', start);
      if (start >= 0) ++start;
    }
    if (start < 0) {
      entries.append(QString());
      continue;
    }
    qsizetype end = row.indexOf(u',', start);
    if (end < 0) end = row.size();
    entries.append(EscapeListItem(row.mid(start, end - start).toString(), true));
  }
  return entries;
}

QStringList TableColumnOrAll(QString& table, const QString& columnText) {
  if (columnText == u"すべて") return TableCells(table);
  qint32 column = 0;
  if (!ToInt32(ToNumber(columnText), column)) FailOverflow();
  return TableColumn(table, column);
}

QString DictSet(const QString& dictionary, const QString& key, const QString& value) {
  if (key.isEmpty()) {
    // The dictionary is kept: callers store the result in its place.
    RaiseErrorText(QStringLiteral("辞書の名前を空にすることはできません。"), 999, IconInformation);
    return dictionary;
  }
  const QString line = key + u'=' + EscapeDictValue(value);
  // Folding keeps every position, so a hit in the folded text is a hit in the original.
  const QString hay = NameKey(CRLF + dictionary + CRLF);
  const QString needle = NameKey(CRLF + key + u'=');
  const qsizetype p = hay.indexOf(needle);
  if (p >= 0) {
    const qsizetype end = hay.indexOf(CRLF, p + needle.size()) - 2;  // in the dictionary's positions
    return dictionary.left(p) + line + dictionary.mid(end);
  }
  if (dictionary.isEmpty()) return line;
  return dictionary + CRLF + line;
}

QString DictGet(const QString& dictionary, const QString& key, bool& notFound) {
  const QString hay = NameKey(CRLF + dictionary);
  const QString needle = NameKey(CRLF + key + u'=');
  const qsizetype p = hay.indexOf(needle);
  if (p < 0) {
    notFound = true;
    return QString();
  }
  const qsizetype from = p + needle.size() - 2;
  qsizetype end = dictionary.indexOf(CRLF, from);
  if (end < 0) end = dictionary.size();
  return EscapeDictValue(dictionary.mid(from, end - from), true);
}

QChar* ExtendText(QString& text, qsizetype more) {
  QString::DataPointer& d = text.data_ptr();
  if (!d.needsDetach() && d.freeSpaceAtEnd() > more) [[likely]] {
    // room at the end, the terminator included: the text grows where it is
    char16_t* at = d.data() + d.size;
    d.size += more;
    d.data()[d.size] = u'\0';
    return reinterpret_cast<QChar*>(at);
  }
  const qsizetype at = text.size(), size = at + more;
  if (size > text.capacity()) text.reserve(std::max(size, 2 * text.capacity()));
  text.resize(size);
  return text.data() + at;
}

LineIndex::LineIndex(const QString& text) {
  starts_.push_back(0);
  // every CRLF is a "\n" just after a "\r": CRLFs never overlap
  for (qsizetype p = text.indexOf(u'\n'); p >= 0; p = text.indexOf(u'\n', p + 1))
    if (p > 0 && text[p - 1] == u'\r') starts_.push_back(p + 1);
}

// The lines after it move with the text.
void LineIndex::ReplaceLine(QString& text, qsizetype line, QStringView with) {
  const qsizetype start = starts_[size_t(line)], end = LineEnd(text, line);
  text.replace(start, end - start, with.data(), with.size());
  if (const qsizetype delta = with.size() - (end - start))
    for (size_t i = size_t(line) + 1; i < starts_.size(); ++i) starts_[i] += delta;
}

namespace {

quint32 FoldedHash(QStringView key) {
  quint64 h = 0xcbf29ce484222325ull;
  for (QChar c : key) h = (h ^ FoldNameChar(c.unicode())) * 0x100000001b3ull;
  return quint32(h ^ (h >> 32));
}

bool FoldedEqual(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && FoldNameChar(a[i].unicode()) != FoldNameChar(b[i].unicode())) return false;
  return true;
}

}  // namespace

// A line holds a key that fits when the key, then "=", begins it: the key has no
// "=", so that is the line's first "=". Its key's slot is found by that test.
LineIndex::Slot& LineIndex::SlotOf(const QString& text, QStringView key, quint32 hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = (hash ^ (hash >> 15)) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (!s.line) return s;
    if (s.hash != hash) continue;
    const QStringView line = Line(text, qsizetype(s.line) - 1);
    if (line.size() > key.size() && line[key.size()] == u'=' && FoldedEqual(line.left(key.size()), key)) return s;
  }
}

void LineIndex::Reserve() const {
  if (size_t(keys_ + 1) * 2 <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(16, slots_.size() * 2)));
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (!s.line) continue;
    size_t i = (s.hash ^ (s.hash >> 15)) & mask;
    while (slots_[i].line) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

// The first line of a key keeps its slot: a later line of the same key is never seen.
void LineIndex::AddKey(const QString& text, QStringView key, qsizetype line) const {
  Reserve();
  const quint32 hash = FoldedHash(key);
  Slot& s = SlotOf(text, key, hash);
  if (s.line) return;
  s.line = quint32(line + 1);
  s.hash = hash;
  ++keys_;
}

// A line's key is the text before its first "="; a key without "=" and line breaks
// matches "CRLF key =" exactly there, so the first such line is the one DictGet finds.
void LineIndex::FindKeys(const QString& text) const {
  if (keysFound_) return;
  keysFound_ = true;
  slots_.clear();
  keys_ = 0;
  for (qsizetype i = 0; i < LineCount(); ++i) {
    const QStringView line = Line(text, i);
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0) AddKey(text, line.left(eq), i);
  }
}

qsizetype LineIndex::LineOfKey(const QString& text, QStringView key) const {
  FindKeys(text);
  if (slots_.empty()) return -1;
  const Slot& s = SlotOf(text, key, FoldedHash(key));
  return qsizetype(s.line) - 1;
}

bool LineIndex::Stored(const QString& text, QStringView key, QStringView& value) const {
  const Found found{LineOfKey(text, key)};
  if (found.line < 0) return false;
  value = StoredAt(text, found, key);
  return true;
}

LineIndex::Found LineIndex::Find(const QString& text, QStringView key) const {
  FindKeys(text);
  Found found;
  found.hash = FoldedHash(key);
  if (!slots_.empty()) found.line = qsizetype(SlotOf(text, key, found.hash).line) - 1;
  return found;
}

QString LineIndex::Get(const QString& text, QStringView key, bool& notFound) const {
  QStringView stored;
  if (!Stored(text, key, stored)) {
    notFound = true;
    return QString();
  }
  return EscapeDictValue(stored.toString(), true);
}

// The line takes the key as written and the new value. The new line holds no CRLF
// and does not begin with "\n", so the text keeps its other lines as they were.
void LineIndex::SetStored(QString& text, QStringView key, QStringView escaped) {
  SetStoredFound(text, Find(text, key), key, escaped);
}

void LineIndex::SetStoredFound(QString& text, const Found& found, QStringView key, QStringView escaped) {
  if (found.line >= 0) {
    const qsizetype line = found.line;
    const qsizetype start = starts_[size_t(line)], from = start + key.size() + 1;
    if (QStringView(text).mid(start, key.size()) != key) text.replace(start, key.size(), key.data(), key.size());
    const qsizetype end = LineEnd(text, line);
    if (escaped.size() == end - from) {
      std::copy(escaped.begin(), escaped.end(), text.data() + from);  // mostly a number of as many digits
      return;
    }
    text.replace(from, end - from, escaped.data(), escaped.size());
    const qsizetype delta = escaped.size() - (end - from);
    for (size_t i = size_t(line) + 1; i < starts_.size(); ++i) starts_[i] += delta;
    return;
  }
  Reserve();
  const quint32 hash = found.hash;
  Slot& slot = SlotOf(text, key, hash);
  // the new line is written at the end in one step
  const qsizetype at = text.size(), lead = at ? 2 : 0;
  QChar* d = ExtendText(text, lead + key.size() + 1 + escaped.size());
  if (lead) {
    *d++ = u'\r';
    *d++ = u'\n';
    starts_.push_back(at + 2);
  }
  d = std::copy(key.begin(), key.end(), d);
  *d++ = u'=';
  std::copy(escaped.begin(), escaped.end(), d);
  slot.line = quint32(LineCount());
  slot.hash = hash;
  ++keys_;
}

bool LineIndex::SetLine(QString& text, qsizetype line, const QString& row) {
  if (row.contains(CRLF)) return false;
  while (LineCount() <= line) {
    text.append(CRLF);
    starts_.push_back(text.size());
  }
  ReplaceLine(text, line, row);
  if (keysFound_) {
    // the row's key may be another now: keys are found again when next looked up
    keysFound_ = false;
    slots_.clear();
    keys_ = 0;
  }
  return true;
}

namespace {

// One cell of a CSV row from row[i]; i ends on the "," after it or at the end.
// A quoted cell reads "" as one quote and closes at a quote before "," or the end
// of the row; any other quote inside it (files written before quotes were doubled)
// is kept. Without its closing quote it takes the rest of the row.
QString CsvCell(QStringView row, qsizetype& i) {
  const qsizetype n = row.size();
  if (i >= n || row[i] != u'"') {
    qsizetype end = row.indexOf(u',', i);
    if (end < 0) end = n;
    QString cell = row.mid(i, end - i).toString();
    i = end;
    return cell;
  }
  QString cell;
  qsizetype run = ++i;
  while (i < n) {
    if (row[i] != u'"') {
      ++i;
      continue;
    }
    if (i + 1 < n && row[i + 1] == u'"') {
      cell.append(row.mid(run, i + 1 - run));
      i += 2;
      run = i;
    } else if (i + 1 == n || row[i + 1] == u',') {
      cell.append(row.mid(run, i - run));
      return ++i, cell;
    } else {
      ++i;
    }
  }
  cell.append(row.mid(run));
  return cell;
}

}  // namespace

QString CsvToList(const QString& csv) {
  QString out;
  out.reserve(csv.size() + csv.size() / 8);
  bool firstRow = true;
  for (QStringView row : QStringView(csv).split(CRLF)) {
    if (!firstRow) out.append(CRLF);
    firstRow = false;
    if (row.isEmpty()) continue;
    qsizetype i = 0;
    for (bool firstCell = true;; firstCell = false) {
      if (!firstCell) out.append(u',');
      out.append(Trim(EscapeListItem(CsvCell(row, i))));
      if (i >= row.size()) break;
      ++i;  // the ","; a row ending in "," has an empty last cell
    }
  }
  return out;
}

QString ListToCsv(const QString& table) {
  QString out;
  bool firstRow = true;
  for (QStringView row : QStringView(table).split(CRLF)) {
    if (!firstRow) out.append(CRLF);
    firstRow = false;
    QString rowText = row.toString();
    const QStringList cells = ListToArray(rowText);
    for (qsizetype k = 0; k < cells.size(); ++k) {
      if (k > 0) out.append(u',');
      const QString& cell = cells[k];
      if (IsNumeric(cell)) {
        out.append(cell);
        continue;
      }
      out.append(u'"');
      out.append(QString(cell).replace(u'"', QStringLiteral("\"\"")));
      out.append(u'"');
    }
  }
  return out;
}

QString BytesToList(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size() * 4);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.append(u',');
    out.append(QString::number(uchar(bytes[i])));
  }
  return out;
}

QByteArray ListToBytes(QString& text) {
  NormalizeSeparators(text);
  QByteArray bytes;
  if (text.isEmpty()) return bytes;
  for (QStringView item : QStringView(text).split(u',')) {
    double v = 0;
    if (!ParseNumeric(item, v)) {
      bytes.append('\0');
      continue;
    }
    const double r = RoundHalfEven(v);
    if (!(r >= 0 && r <= 255)) Fail(QStringLiteral("byte value out of range"));
    bytes.append(char(uchar(r)));
  }
  return bytes;
}

void SaveBytes(const QString& path, const QByteArray& bytes) {
  // a name that no file can have reads as a folder that does not exist
  FileFailure failure;
  if (!ReplaceFileContents(path, bytes, failure))
    RaiseError(203, IconStop, SystemErrorText(IsFileSystemName(path) ? failure.Code : ENOENT));
}

void CopyVariables(const NameTable& source, NameTable& target) {
  target.clear();
  source.ForEach([&](const xxCmdData& e) {
    xxCmdData copy;
    copy.Name = e.Name;
    copy.Value = e.Text();
    target.Add(copy);
  });
}

void CollPut(NameTable& collection, const QString& key, const QString& text) {
  xxCmdData entry;
  entry.Name = key;
  entry.Value = text;
  collection.Add(entry);
}

QString CollGet(const NameTable* collection, const QString& key, bool& notFound) {
  const xxCmdData* e = (collection && !key.isEmpty()) ? collection->Find(key) : nullptr;
  notFound = e == nullptr;
  return e ? e->Text() : QString();
}

}  // namespace kiv
