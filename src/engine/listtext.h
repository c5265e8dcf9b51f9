// The container texts of the language: ListText (items joined by ","), TableText
// (rows of ListText joined by CRLF), DictionaryText (lines key=value), CSV and
// decimal byte lists, and a few small stores on name tables.
#pragma once
#include <algorithm>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

#include "engine/core.h"

namespace kiv {

// Escapes a list item ({ → {[}, } → {]}, 、 → {//}, , → {**}, ， → {*/}, CRLF → {*n}),
// or undoes it.
QString EscapeListItem(const QString& text, bool unescape = false);
// Whether a stored item may hold an escape: every escape's code begins with
// "{" (items are short: a plain scan finds it sooner than the library's search).
inline bool HoldsEscape(QStringView item) { return std::find(item.begin(), item.end(), u'{') != item.end(); }

// Escapes a dictionary value (braces and CRLF only), or undoes it.
QString EscapeDictValue(const QString& text, bool unescape = false);

// The pieces of the text between the delimiters (as QString::split cuts
// them, empty pieces kept), each escaped, as a list; an empty delimiter gives
// the whole text as one item, an empty text no items. `separators` (when
// given) receives where each "," of the list stands.
QString SplitToList(const QString& text, QStringView delimiter, std::vector<qsizetype>* separators = nullptr);

// Turns every 「、」 and 「，」 of the caller's text into ",".
void NormalizeSeparators(QString& text);
// The same, but only outside the standard brackets （…）「…」［…］ (kinds balanced in
// the whole text, the rule of NextSeparator): the form positional argument binding
// uses, so a 「、」 inside a quoted argument stays as written.
void NormalizeSeparatorsOutside(QString& text);

// The items of a list; the caller's text is normalised. Non-numeric items are
// unescaped. An empty text gives no items.
QStringList ListToArray(QString& text);
// Escapes the caller's non-numeric items in place and joins them with the delimiter.
QString ArrayToList(QStringList& items, QStringView delimiter = u",");

// Every cell of a table, row by row, unescaped; the caller's text is normalised.
// Empty rows give no cells.
QStringList TableCells(QString& table);
// One entry per row (empty rows included): cell `column` (from 1), unescaped, or
// empty text. Column 0: all cells. A negative column raises message 99.
QStringList TableColumn(const QString& table, int column);
// "すべて": TableCells of the caller's text; otherwise TableColumn of the column read
// as a number.
QStringList TableColumnOrAll(QString& table, const QString& columnText);

// The dictionary with the first line of the key (letter case and ASCII width
// ignored) replaced, or the line appended. An empty key raises message 999 and
// gives the dictionary unchanged.
QString DictSet(const QString& dictionary, const QString& key, const QString& value);
// The value of the first line of the key, unescaped; when absent, empty text and
// notFound set (notFound is left alone when found).
QString DictGet(const QString& dictionary, const QString& key, bool& notFound);

// Makes the text `more` characters longer at its end and returns where they
// begin, for the caller to write. The buffer grows geometrically, so a text
// written at its end line by line or cell by cell takes linear time.
QChar* ExtendText(QString& text, qsizetype more);

// The lines of one dictionary or table text, and the first line of each dictionary
// key in it, so that one entry or row is found without searching the text. The
// routines that take it also take that text, and keep the index in step with the
// edits they make to it.
class LineIndex {
 public:
  explicit LineIndex(const QString& text);

  // Keys the index answers for as DictGet and DictSet do. A key holding "=" or a
  // line break can match across a line's key or across lines: the text search
  // alone gives its meaning.
  static bool KeyFits(QStringView key) {
    if (key.isEmpty()) return false;
    for (QChar c : key) {
      const char16_t u = c.unicode();
      if (u <= u'=' && (u == u'=' || u == u'\r' || u == u'\n')) return false;
    }
    return true;
  }
  // DictGet, for a key that fits.
  QString Get(const QString& text, QStringView key, bool& notFound) const;
  // The stored (escaped) value of the key's line, or false when absent.
  bool Stored(const QString& text, QStringView key, QStringView& value) const;
  // The text becomes DictSet of itself, edited in place; for a key that fits.
  void Set(QString& text, QStringView key, const QString& value) { SetStored(text, key, EscapeDictValue(value)); }
  // Set with the value as the line stores it (escaped).
  void SetStored(QString& text, QStringView key, QStringView stored);

  // A key's line found once, for a read and then a write of the same entry
  // with no edit between (an index copied meanwhile still answers for it).
  struct Found {
    qsizetype line = -1;  // -1: the key has no line
    quint32 hash = 0;
  };
  Found Find(const QString& text, QStringView key) const;
  // The stored (escaped) value of a found line.
  QStringView StoredAt(const QString& text, const Found& found, QStringView key) const {
    const qsizetype from = starts_[size_t(found.line)] + key.size() + 1;  // folding keeps lengths
    return QStringView(text).mid(from, LineEnd(text, found.line) - from);
  }
  // SetStored of the key that was found.
  void SetStoredFound(QString& text, const Found& found, QStringView key, QStringView stored);

  // The lines between the CRLFs (an empty text has one, empty).
  qsizetype LineCount() const { return qsizetype(starts_.size()); }
  QStringView Line(const QString& text, qsizetype line) const {
    const qsizetype start = starts_[size_t(line)];
    return QStringView(text).mid(start, LineEnd(text, line) - start);
  }
  // Line `line` (rows up to it added, empty, when the text has fewer) becomes
  // `row`, which holds no CRLF; false (nothing done) when it holds one.
  bool SetLine(QString& text, qsizetype line, const QString& row);

 private:
  // A slot of the key table: the first line (as line + 1, 0: free) of one folded key.
  struct Slot {
    quint32 line = 0;
    quint32 hash = 0;
  };
  qsizetype LineEnd(const QString& text, qsizetype line) const {
    return size_t(line) + 1 < starts_.size() ? starts_[size_t(line) + 1] - 2 : text.size();
  }
  void ReplaceLine(QString& text, qsizetype line, QStringView with);
  void FindKeys(const QString& text) const;
  // The slot of the key: its line's, or the free one where it would go.
  Slot& SlotOf(const QString& text, QStringView key, quint32 hash) const;
  // Room for one more key (the slots move).
  void Reserve() const;
  void AddKey(const QString& text, QStringView key, qsizetype line) const;
  qsizetype LineOfKey(const QString& text, QStringView key) const;

  std::vector<qsizetype> starts_;  // where each line begins
  // open addressing over the folded keys, found on the first look-up by key; a
  // slot's key is read in the text itself, so no key is copied
  mutable std::vector<Slot> slots_;
  mutable qsizetype keys_ = 0;
  mutable bool keysFound_ = false;
};

// CSV text to TableText: cells escaped, one pair of enclosing double quotes removed
// (doubled quotes inside read as one), trimmed.
QString CsvToList(const QString& csv);
// TableText to CSV: numeric cells as they are, every other cell in double quotes
// with its quotes doubled.
QString ListToCsv(const QString& table);

// Bytes as decimal numbers joined by ",".
QString BytesToList(const QByteArray& bytes);
// The bytes of a decimal byte list; the caller's text is normalised. Non-numeric
// items give 0; a value outside 0..255 fails (EngineFailure).
QByteArray ListToBytes(QString& text);
// Writes the bytes as the whole file, replacing it atomically; failure raises
// message 203 (the old file is left as it was).
void SaveBytes(const QString& path, const QByteArray& bytes);

// Fills `target` anew with copies (Name and Value) of the source's entries.
void CopyVariables(const NameTable& source, NameTable& target);
// Adds the text under the key unless the key is present.
void CollPut(NameTable& collection, const QString& key, const QString& text);
// The text under the key; empty text and notFound set when absent (or no
// collection, or an empty key), notFound cleared when found.
QString CollGet(const NameTable* collection, const QString& key, bool& notFound);
inline void SwapValues(QString& a, QString& b) { a.swap(b); }

}  // namespace kiv
