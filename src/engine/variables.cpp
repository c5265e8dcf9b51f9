#include "engine/variables.h"

#include <algorithm>
#include <cmath>

#include "engine/caches.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/textkit.h"

namespace kiv {

static const QString kCRLF = QStringLiteral("\r\n");

xxCmdData* FindVariableByKey(const QString& key) {
  KIVEngine& e = KIV();
  if (e.LocalVariables)
    if (xxCmdData* v = e.LocalVariables->FindKey(key)) return v;
  if (e.CurrentModule >= 0 && e.CurrentModule < e.Context.Modules.size()) {
    const auto& fv = e.Context.Modules[e.CurrentModule].FileVariables;
    if (fv)
      if (xxCmdData* v = fv->FindKey(key)) return v;
  }
  return e.GlobalVariables.FindKey(key);
}

namespace {

[[gnu::noinline]] xxCmdData* FindVariableInScopes(const QString& key, VarCache& c) {
  KIVEngine& e = KIV();
  const NameTable* locals = e.LocalVariables.get();
  xxCmdData* v = locals ? locals->FindKeyAt(key, c.localSlot) : nullptr;
  if (!v) {
    const NameTable* file = nullptr;
    if (e.CurrentModule >= 0 && e.CurrentModule < e.Context.Modules.size())
      file = e.Context.Modules[e.CurrentModule].FileVariables.get();
    const unsigned fileStamp = file ? file->Version() : 0, globalStamp = e.GlobalVariables.Version();
    if (c.file == file && c.fileStamp == fileStamp && c.globalStamp == globalStamp) {
      v = c.scoped;
    } else {
      v = file ? file->FindKey(key) : nullptr;
      if (!v) v = e.GlobalVariables.FindKey(key);
      c.file = file;
      c.fileStamp = fileStamp;
      c.globalStamp = globalStamp;
      c.scoped = v;
    }
  }
  c.generation = NameTable::Generation;
  c.locals = locals;
  c.layout = locals ? locals->Layout() : 0;
  c.module = e.CurrentModule;
  c.var = v;
  return v;
}

}  // namespace

xxCmdData* FindVariableLooked(const QString& key, VarCache& c) {
  const KIVEngine& e = KIV();
  const NameTable* locals = e.LocalVariables.get();
  // no table changed, and these locals have the keys of those where the name
  // was absent (another call of the same procedure): the answer stands
  if (c.generation == NameTable::Generation && c.module == e.CurrentModule && c.localSlot < 0 && c.layout &&
      locals && locals->Layout() == c.layout) {
    c.locals = locals;
    return c.var;
  }
  return FindVariableInScopes(key, c);
}

xxCmdData* FindVariable(const QString& name) {
  if (name.isEmpty()) return nullptr;
  return FindVariableByKey(NameKey(name));
}

namespace {

const std::vector<qsizetype>& SeparatorsOf(const xxCmdData& var) { return var.Value.Cells().separators; }

// A read wanted as a number: a cell or entry whose stored text is its value is
// read as a number straight from the variable's text, no text of it made.
struct NumberRead {
  bool done = false;     // the number (or that there is none) was read
  bool numeric = false;  // ParseNumeric of the value succeeded
  bool empty = false;    // not numeric: the value is empty text
  double value = 0;
};

// The stored text of cell c (c >= 1) of a one-index list, through the separator index.
QStringView StoredCell(const xxCmdData& var, qint64 c) {
  const auto& seps = SeparatorsOf(var);
  if (c - 1 > qint64(seps.size())) return {};
  qsizetype start = c == 1 ? 0 : seps[size_t(c - 2)] + 1;
  const QString& text = var.Text();
  qsizetype end = c - 1 < qint64(seps.size()) ? seps[size_t(c - 1)] : text.size();
  return QStringView(text).mid(start, end - start);
}

// The whole number cell c (c >= 1) of a list was written as; false when the
// cell's text is to be read.
inline bool KnownCellNumber(const xxCmdData& var, qint64 c, double& out) {
  const std::vector<double>& numbers = var.Value.Cells().numbers;
  if (size_t(c - 1) >= numbers.size() || std::isnan(numbers[size_t(c - 1)])) return false;
  out = numbers[size_t(c - 1)];
  return true;
}

// Cell c (c >= 1) of a one-index list: a numeric cell as stored, another unescaped.
QString ListCell(const xxCmdData& var, qint64 c, NumberRead* number) {
  if (number && KnownCellNumber(var, c, number->value)) {
    number->done = number->numeric = true;
    return QString();
  }
  const QStringView cell = StoredCell(var, c);
  if (number && ParseNumeric(cell, number->value)) {
    number->done = number->numeric = true;
    return QString();
  }
  // a cell without an escape reads as it stands, number or not
  if (!HoldsEscape(cell)) return cell.toString();
  const QString text = cell.toString();
  return IsNumeric(text, false) ? text : EscapeListItem(text, true);
}

LineIndex* LineIndexOf(const xxCmdData& var) { return var.Value.Lines(); }

// A value given anew by a dictionary or cell write: indexed when used by key or row again.
void MarkLinesText(xxCmdData& var) { var.Value.MarkLines(); }

// The value of an entry as its line stores it; with `number`, one stored
// without escapes is read as a number (see NumberRead).
QString StoredEntry(QStringView stored, NumberRead* number) {
  if (HoldsEscape(stored)) return EscapeDictValue(stored.toString(), true);
  if (!number) return stored.toString();
  number->done = true;
  number->numeric = ParseNumeric(stored, number->value);
  number->empty = stored.isEmpty();
  return QString();
}

// DictGet on a variable's value; with `number`, as StoredEntry reads it.
QString DictEntry(const xxCmdData& var, const QString& key, bool& notFound, NumberRead* number = nullptr) {
  if (LineIndex::KeyFits(key))
    if (const LineIndex* lines = LineIndexOf(var)) {
      QStringView stored;
      if (!lines->Stored(var.Text(), key, stored)) {
        notFound = true;
        return QString();
      }
      return StoredEntry(stored, number);
    }
  return DictGet(var.Text(), key, notFound);
}

// DictGet of a text read from the variable before its key was evaluated: the
// variable's own entry while it still holds that text (evaluating the key may
// have changed it, or even the tables).
QString DictEntryOfRead(const xxCmdData* var, unsigned generation, const QString& dict, const QString& key,
                        bool& notFound) {
  if (var && generation == NameTable::Generation && IsSameText(var->Text(), dict))
    return DictEntry(*var, key, notFound);
  return DictGet(dict, key, notFound);
}

// The row of a table value (r >= 1); empty beyond the last row.
QString TableRow(const xxCmdData& var, qint64 r) {
  if (const LineIndex* lines = LineIndexOf(var))
    return r <= lines->LineCount() ? lines->Line(var.Text(), r - 1).toString() : QString();
  const QStringList rows = var.Text().split(kCRLF);
  return r <= rows.size() ? rows[int(r - 1)] : QString();
}

// The ways a name 「ＡのＢ」 splits into a head and a key, at each 「の」 outside
// brackets from the right: they depend on the name alone.
struct EntrySplit {
  QString head, headKey, keyText;
  ShapePtr keyShape;
  bool quotedKey = false;  // the key is in 「…」 or ［…］
  mutable VarCache headVar;  // where the head was found last
};
using EntrySplits = std::vector<EntrySplit>;

Shared<const EntrySplits> SplitsOfEntryName(const QString& name) {
  auto& memo = KIV_TEXT_CACHE(TextMemo<Shared<const EntrySplits>>);
  if (const auto* known = memo.Find(name)) return *known;
  auto splits = MakeShared<EntrySplits>();
  for (qsizetype start = -1;;) {
    const qsizetype p = InStrRevOutside(name, QStringLiteral("の"), start);
    if (p <= 1) break;
    EntrySplit& split = splits->emplace_back();
    split.head = name.left(p - 1);
    split.headKey = NameKey(split.head);
    split.keyText = name.mid(p);
    split.keyShape = ShapeOfText(split.keyText);
    split.quotedKey = split.keyText.size() >= 2 && IsInsideBrackets(split.keyText, 2, QStringLiteral("「［"),
                                                                    QStringLiteral("」］"));
    start = p - 1;
  }
  memo.Put(name, splits);
  return splits;
}

// The head's variable and its value; false when neither it nor an entry of that name is found.
bool ReadHead(const EntrySplit& split, xxCmdData*& headVar, QString& dict) {
  headVar = FindVariableCached(split.headKey, split.headVar);
  if (headVar) {
    dict = headVar->Text();
    return true;
  }
  bool missing = false;
  dict = GetVariable(split.head, missing);
  return !missing;
}

// The key of a split, evaluated.
QString KeyOfSplit(const EntrySplit& split) {
  QString k = split.keyText;
  return EvalWithShape(k, split.keyShape);
}

// An index "i" or "i,j": the first part evaluated; the second a whole number,
// absent (-1 flag) when missing or not a number.
struct Index {
  QString first;  // not written when the first part came out as a whole number
  bool hasSecond = false;
  qint64 second = 0;
  bool numbered = false;  // the first part reads as a 32-bit index (halves to even):
  qint64 number = 0;      // this one
  bool AsIndex(qint64& out) const {
    out = number;
    return numbered;
  }
};

// Where an index splits and the shapes of its parts: they depend on its text
// alone. The parts are kept as texts of their own, so each is evaluated as the
// same text again.
struct IndexParts {
  int sep = 0;
  QString first, second;
  ShapePtr firstShape, secondShape, wholeShape;
};

using IndexMemo = TextMemo<Shared<const IndexParts>>;
IndexMemo& IndexPartsMemo() { return KIV_TEXT_CACHE(IndexMemo); }

Shared<const IndexParts> PartsOfIndex(const QString& index) {
  auto& memo = IndexPartsMemo();
  if (const auto* known = memo.Find(index)) return *known;
  auto parts = MakeShared<IndexParts>();
  parts->sep = int(NextSeparator(index, 0, false));
  parts->first = parts->sep ? index.left(parts->sep - 1) : index;
  parts->firstShape = ShapeOfText(parts->first);
  parts->wholeShape = parts->sep ? ShapeOfText(index) : parts->firstShape;
  if (parts->sep) {
    parts->second = index.mid(parts->sep);
    parts->secondShape = ShapeOfText(parts->second);
  }
  memo.Put(index, parts);
  return parts;
}

// The cell of a one-part index naming a variable that holds a whole number
// alone (a loop counter), read as SplitIndex reads it, nothing evaluated;
// false for any other index.
inline bool CounterCell(const xxCmdData* counter, qint64& cell) {
  double n = 0;
  if (!counter || !counter->Value.WholeAlone(n) || std::fabs(n) >= 2147483648.0) return false;
  cell = qint64(n);
  return true;
}

inline bool CounterCell(const IndexParts& parts, qint64& cell) {
  return !parts.sep && CounterCell(WordVariable(parts.firstShape), cell);
}

// A list cell read as a number where a counter names it and the cell was
// written as a whole number: nothing evaluated, no text read. False: the
// general way reads it.
bool CounterCellNumber(const xxCmdData& var, const QString& index, double& out) {
  const Shared<const IndexParts>* parts = IndexPartsMemo().Find(index);
  qint64 c = 0;
  return parts && CounterCell(**parts, c) && c >= 1 && KnownCellNumber(var, c, out);
}

}  // namespace

ShapePtr OneCellIndexShape(const QString& index) {
  if (index.isEmpty()) return nullptr;  // the variable's whole text
  const Shared<const IndexParts> parts = PartsOfIndex(index);
  return parts->sep ? nullptr : parts->firstShape;
}

bool CounterCellNumber(const xxCmdData& var, const xxCmdData* counter, double& out) {
  qint64 c = 0;
  return CounterCell(counter, c) && c >= 1 && KnownCellNumber(var, c, out);
}

bool CounterCellView(const xxCmdData& var, const xxCmdData* counter, QStringView& out) {
  qint64 c = 0;
  if (!CounterCell(counter, c) || c < 1) return false;
  out = StoredCell(var, c);
  return !HoldsEscape(out);  // as ListCell reads it
}

namespace {

// An index's first part that came out as text: a number there is a 32-bit
// index (halves to even); any other text is a dictionary key.
bool TextIndex(const QString& first, qint64& out) {
  double d = 0;
  if (!ParseNumeric(first, d) || !std::isfinite(d) || !(std::fabs(d) < 2147483648.0)) return false;
  out = qint64(std::nearbyint(d));
  return true;
}

// The variable a one-part index names where it holds a text (no number
// alone): that text is the index's value, read without evaluating anything.
const xxCmdData* IndexTextVariable(const IndexParts& parts) {
  double alone = 0;
  const xxCmdData* v = parts.sep ? nullptr : WordVariable(parts.firstShape);
  return v && !v->Value.NumberAlone(alone) ? v : nullptr;
}

Index SplitIndex(const Shared<const IndexParts>& parts) {
  Index ix;
  double number = 0;
  bool isNumber = false;
  const xxCmdData* counter = WordVariable(parts->firstShape);
  // a variable holding a number alone gives it as EvalValueNumber would, and
  // one holding a text gives that text
  if (counter && counter->Value.NumberAlone(number)) isNumber = IsExactWhole(number);
  if (counter && !isNumber)
    ix.first = counter->Text();
  else if (!isNumber)
    ix.first = EvalNumberWithShape(parts->first, parts->firstShape, number, isNumber);
  if (isNumber) {
    if (IsExactWhole(number) && std::fabs(number) < 2147483648.0) {
      ix.numbered = true;
      ix.number = qint64(number);
    } else {
      ix.first = NumberText(number);
    }
  }
  if (!ix.numbered) ix.numbered = TextIndex(ix.first, ix.number);
  if (parts->sep) {
    QString b = parts->second;
    QString v = EvalWithShape(b, parts->secondShape);
    double d = 0;
    if (ParseNumeric(v, d) && std::isfinite(d) && std::fabs(d) < 2147483648.0) {
      ix.hasSecond = true;
      ix.second = qint64(std::nearbyint(d));
    }
  }
  return ix;
}

// The dictionary key of an index that is not a number: the whole index evaluated.
QString KeyOfIndex(const QString& index, const IndexParts& parts) {
  QString whole = index;
  return EvalWithShape(whole, parts.wholeShape);
}

// The position just after the (k)-th "," of a row (0 for the start), or -1.
int AfterComma(const QString& row, qint64 k) {
  int pos = 0;
  for (qint64 i = 0; i < k; ++i) {
    int c = int(row.indexOf(u',', pos));
    if (c < 0) return -1;
    pos = c + 1;
  }
  return pos;
}

QString ReadCell(const QString& name, const xxCmdData& var, const Index& ix, qint64 i) {
  QString row;
  qint64 c = i;
  if (ix.hasSecond) {
    if (i < 0) {
      RaiseError(37, IconExclamation, name);
    } else if (i >= 1) {
      row = TableRow(var, i);
    }
    c = ix.second;
  } else {
    row = var.Text();
  }
  NormalizeSeparators(row);
  if (c == 0) return row;
  if (c < 0) {
    RaiseError(37, IconExclamation, name);
    return QString();
  }
  int start = AfterComma(row, c - 1);
  if (start < 0) return QString();
  int end = int(row.indexOf(u',', start));
  QString cell = end < 0 ? row.mid(start) : row.mid(start, end - start);
  if (!IsNumeric(cell, false)) cell = EscapeListItem(cell, true);
  return cell;
}

// The value of an indexed name of a variable once its index is split
// (`effects`: EvalEffects before it was): a cell, a row, or an entry.
QString ReadSplitIndex(const QString& name, const xxCmdData& var, const QString& index, const IndexParts& parts,
                       const Index& ix, unsigned effects, NumberRead* number) {
  qint64 i = 0;
  if (!ix.AsIndex(i)) {
    // the key is the whole index evaluated; an index of one part that only read
    // variables gives the same text again
    bool absent = false;
    QString v = parts.sep || effects != EvalEffects ? DictEntry(var, KeyOfIndex(index, parts), absent, number)
                                                    : DictEntry(var, ix.first, absent, number);
    return absent ? QString() : v;
  }
  if (!ix.hasSecond && i >= 1) return ListCell(var, i, number);
  return ReadCell(name, var, ix, i);
}

// The value of an indexed name of a variable: a cell, a row, or an entry.
QString ReadIndexed(const QString& name, const xxCmdData& var, const QString& index, NumberRead* number) {
  const Shared<const IndexParts> parts = PartsOfIndex(index);
  if (qint64 c = 0; CounterCell(*parts, c) && c >= 1) return ListCell(var, c, number);
  const unsigned effects = EvalEffects;
  const Index ix = SplitIndex(parts);
  return ReadSplitIndex(name, var, index, *parts, ix, effects, number);
}

}  // namespace

QString GetVariableByKey(const QString& key, const QString& name, bool& notFound, const QString& index,
                         VarCache* cache) {
  if (name.isEmpty()) {
    notFound = true;
    return QString();
  }
  xxCmdData* var = cache ? FindVariableCached(key, *cache) : FindVariableByKey(key);
  if (!var) {
    if (!name.contains(u'の')) {
      notFound = true;
      return QString();
    }
    // 「ＡのＢ」: the entry Ｂ of the dictionary Ａ, heads tried from the right
    const Shared<const EntrySplits> splits = SplitsOfEntryName(name);
    for (const EntrySplit& split : *splits) {
      xxCmdData* headVar = nullptr;
      QString dict;
      if (!ReadHead(split, headVar, dict)) continue;
      notFound = false;
      const unsigned generation = NameTable::Generation;
      const QString keyValue = KeyOfSplit(split);
      return DictEntryOfRead(headVar, generation, dict, keyValue, notFound);
    }
    notFound = true;
    return QString();
  }
  notFound = false;
  if (index.isEmpty()) return var->Text();
  return ReadIndexed(name, *var, index, nullptr);
}

bool GetVariableNumberByKey(const QString& key, const QString& name, const QString& index, VarCache& cache,
                            bool& numeric, double& out) {
  xxCmdData* var = name.isEmpty() ? nullptr : FindVariableCached(key, cache);
  if (!var) return false;
  if (!index.isEmpty() && CounterCellNumber(*var, index, out)) {
    numeric = true;
    return true;
  }
  NumberRead number;
  const QString v = index.isEmpty() ? var->Text() : ReadIndexed(name, *var, index, &number);
  if (number.done) {
    numeric = number.numeric;
    if (numeric) out = number.value;
  } else {
    numeric = ParseNumeric(v, out);
  }
  return true;
}

EntryNumber GetEntryNumber(const QString& name, bool& numeric, double& out) {
  const Shared<const EntrySplits> splits = SplitsOfEntryName(name);
  if (splits->empty()) return EntryNumber::NoHead;
  const EntrySplit& split = splits->front();
  xxCmdData* headVar = FindVariableCached(split.headKey, split.headVar);
  if (!headVar) return EntryNumber::NoHead;
  const QString dict = headVar->Text();
  const unsigned generation = NameTable::Generation;
  const QString key = KeyOfSplit(split);
  bool absent = false;
  QString v;
  // the key's evaluation may have changed the head, or even the tables
  if (generation == NameTable::Generation && IsSameText(headVar->Text(), dict)) {
    NumberRead number;
    v = DictEntry(*headVar, key, absent, &number);
    if (number.done) {
      numeric = number.numeric;
      if (numeric) out = number.value;
      return EntryNumber::Read;
    }
  } else {
    v = DictGet(dict, key, absent);
  }
  if (absent) return EntryNumber::Absent;
  numeric = ParseNumeric(v, out);
  return EntryNumber::Read;
}

static xxCmdData& PlainVariable(const QString& key, const QString& name, VarCache* cache);

namespace {

// Cell c (c >= 0) of a row becomes the value.
void WriteRowCell(QString& row, qint64 c, const QString& value) {
  if (c == 0) {
    row = value;
  } else if (c == 1) {
    int comma = int(row.indexOf(u','));
    row = comma < 0 ? value : value + row.mid(comma);
  } else {
    int start = AfterComma(row, c - 1);
    if (start >= 0) {
      int end = int(row.indexOf(u',', start));
      row = row.left(start) + value + (end < 0 ? QString() : row.mid(end));
    } else {
      QStringList cells = row.split(u',');
      while (cells.size() < c) cells << QString();
      cells[int(c - 1)] = value;
      row = cells.join(u',');
    }
  }
}

// The new text of a variable after writing one cell; false when nothing may be stored.
bool WriteCell(const QString& cur, const Index& ix, qint64 i, QString& value, QString& out) {
  qint64 r = i, c = i;
  if (ix.hasSecond) c = ix.second;
  if (c != 0) value = EscapeListItem(value);
  QStringList rows;
  QString row;
  if (ix.hasSecond) {
    rows = cur.split(kCRLF);
    if (r < 0) {
      RaiseError(37, IconExclamation);
      return false;
    }
    if (r == 0) {
      // row 0 names no row: an empty variable receives the value, a full one keeps its text
      out = cur.isEmpty() ? value : cur;
      return true;
    }
    while (rows.size() < r) rows << QString();
    row = rows[int(r - 1)];
  } else {
    row = cur;
  }
  NormalizeSeparators(row);
  if (c < 0) {
    RaiseError(37, IconExclamation);
    return false;
  }
  WriteRowCell(row, c, value);
  if (ix.hasSecond) {
    rows[int(r - 1)] = row;
    out = rows.join(kCRLF);
  } else {
    out = row;
  }
  return true;
}

xxCmdData& Store(const QString& name, const QString& newText, const QString& value) {
  xxCmdData& var = PlainVariable(NameKey(name), name, nullptr);
  var.Value.SetText(newText.isEmpty() ? value : newText);
  return var;
}

// DictSet on a variable's value (the key not empty), made in place when the
// value has a line index.
// DictSet on a variable's value searched in its text.
void SetDictEntryInText(xxCmdData& var, const QString& key, const QString& value) {
  var.Value.SetText(DictSet(var.Text(), key, value));
  MarkLinesText(var);
}

void SetDictEntry(xxCmdData& var, const QString& key, const QString& value) {
  if (!LineIndex::KeyFits(key) || !LineIndexOf(var)) {
    SetDictEntryInText(var, key, value);
    return;
  }
  Shared<LineIndex> lines = var.Value.TakeLines();
  lines->Set(var.Value.EditText(), key, value);
  var.Value.KeepLines(std::move(lines));
}

// Cell (r,c) of a table value (r >= 1, c >= 0) written in place when the value has
// a line index; false when it has none or the row would hold a line break.
bool SetTableCell(xxCmdData& var, qint64 r, qint64 c, QString& value) {
  const LineIndex* found = LineIndexOf(var);
  if (!found) return false;
  const QString cell = c != 0 ? EscapeListItem(value) : value;
  QString row = r <= found->LineCount() ? found->Line(var.Text(), r - 1).toString() : QString();
  NormalizeSeparators(row);
  WriteRowCell(row, c, cell);
  if (row.contains(kCRLF)) return false;
  value = cell;
  Shared<LineIndex> lines = var.Value.TakeLines();
  lines->SetLine(var.Value.EditText(), r - 1, row);
  var.Value.KeepLines(std::move(lines));
  return true;
}

// The cell c of a list a write may make in place: one it has, or the one just
// after its last (its cell count in `cells`); 0 when the general way writes it.
[[gnu::always_inline]] inline qint64 InPlaceListCell(xxCmdData* var, qint64 c, qint64& cells) {
  if (c < 1 || !var || var->Text().isEmpty()) return 0;
  cells = qint64(SeparatorsOf(*var).size()) + 1;
  return c > cells + 1 ? 0 : c;
}

// Cell c of InPlaceListCell becomes `cell` (escaped, not a part of the list's
// text), so filling or changing a list cell by cell costs no copy of the list.
// The separators stay where they are: 「、」 and 「，」 become "," in place, as the
// general way writes them.
// `number`: the whole number the cell is written as, or NaN.
void WriteListCell(xxCmdData& var, qint64 c, qint64 cells, QStringView cell, double number) {
  const bool allCommas = var.Value.CellsAllCommas();
  Shared<ListCells> kept = var.Value.TakeCells();
  std::vector<qsizetype>& seps = kept->separators;
  std::vector<double>& numbers = kept->numbers;
  if (numbers.empty() && !std::isnan(number)) numbers.assign(size_t(cells), std::nan(""));
  QString& text = var.Value.EditText();
  if (!allCommas) NormalizeSeparators(text);
  if (c == cells + 1) {
    seps.push_back(text.size());
    if (!numbers.empty()) numbers.push_back(number);
    QChar* d = ExtendText(text, 1 + cell.size());
    *d++ = u',';
    for (QChar ch : cell) *d++ = ch;  // a cell is short: no call of memmove
  } else {
    if (!numbers.empty()) numbers[size_t(c - 1)] = number;
    const qsizetype start = c == 1 ? 0 : seps[size_t(c - 2)] + 1;
    const qsizetype end = c < cells ? seps[size_t(c - 1)] : text.size();
    text.replace(start, end - start, cell.data(), cell.size());
    if (const qsizetype delta = cell.size() - (end - start))
      for (size_t k = size_t(c - 1); k < seps.size(); ++k) seps[k] += delta;
  }
  var.Value.KeepCells(std::move(kept));
}

// The cell a one-part index names, or 0.
qint64 ListCellOf(const Index& ix) {
  qint64 c = 0;
  return !ix.hasSecond && ix.AsIndex(c) ? c : 0;
}

bool SetListCell(xxCmdData* var, const Index& ix, QString& value) {
  qint64 cells = 0;
  const qint64 c = InPlaceListCell(var, ListCellOf(ix), cells);
  if (c == 0) return false;
  value = EscapeListItem(value);
  WriteListCell(*var, c, cells, value, std::nan(""));
  return true;
}

// A number written to a list cell in place: its text made once, in the list.
// A number's text holds nothing a list escapes.
[[gnu::always_inline]] inline bool SetListCellNumber(xxCmdData* var, qint64 at, double number) {
  qint64 cells = 0;
  const qint64 c = InPlaceListCell(var, at, cells);
  if (c == 0) return false;
  char16_t cell[kNumberChars];
  const qsizetype n = NumberChars(number, cell);
  WriteListCell(*var, c, cells, QStringView(cell, n), IsExactWhole(number) ? number + 0.0 : std::nan(""));
  return true;
}

// A number written to a dictionary entry in place: its text made once, in the
// entry's line (a number's text holds nothing a dictionary escapes). False:
// the way of any other value.
bool SetEntryNumber(xxCmdData* var, const Index& ix, double number) {
  qint64 i = 0;
  if (!var || ix.AsIndex(i) || ix.first.isEmpty() || !LineIndex::KeyFits(ix.first)) return false;
  if (!LineIndexOf(*var)) {
    SetDictEntryInText(*var, ix.first, NumberText(number));
    return true;
  }
  char digits[kNumberChars];
  const qsizetype n = NumberChars(number, digits);
  char16_t stored[kNumberChars];
  std::copy(digits, digits + n, stored);
  Shared<LineIndex> lines = var->Value.TakeLines();
  lines->SetStored(var->Value.EditText(), ix.first, QStringView(stored, n));
  var->Value.KeepLines(std::move(lines));
  return true;
}

// An index of an existing variable written in place: a dictionary entry, or a
// table cell whose row the value's line index finds. False: the general way.
bool SetIndexedInPlace(xxCmdData* var, const Index& ix, bool byKey, qint64 i, QString& value) {
  if (!var) return false;
  if (byKey) {
    if (ix.first.isEmpty()) return false;
    SetDictEntry(*var, ix.first, value);
    return true;
  }
  return ix.hasSecond && i >= 1 && ix.second >= 0 && SetTableCell(*var, i, ix.second, value);
}

// True when the round bracket after the name closes at the end of the text:
// 「Ａ（1）+Ａ（2）」 is arithmetic, no cell. 「」 hide their content.
bool IndexClosesAtEnd(const QString& name, const QString& varName) {
  int depth = 0;
  bool quoted = false;
  for (qsizetype i = varName.size(); i < name.size(); ++i) {
    const QChar c = name[i];
    if (quoted) {
      quoted = c != u'」';
    } else if (c == u'「') {
      quoted = true;
    } else if (c == u'（' || c == u'(') {
      ++depth;
    } else if ((c == u'）' || c == u')') && --depth == 0) {
      return i == name.size() - 1;
    }
  }
  return false;
}

// The parts of 「名前（i,j）」 or 「名前（キー）」: they depend on the text alone.
struct IndexedName {
  bool valid = false;
  bool closesAtEnd = false;  // IndexClosesAtEnd: a read takes it as a cell or entry
  QString index, varName, key;
  Shared<const IndexParts> parts;  // of the index
  mutable VarCache var;            // where the variable was found last
};

Shared<const IndexedName> SplitIndexedName(const QString& name) {
  auto parts = MakeShared<IndexedName>();
  int open = int(name.indexOf(u'（'));
  if (open < 0) open = int(name.indexOf(u'('));
  int close = int(name.lastIndexOf(u'）'));
  if (close < 0) close = int(name.lastIndexOf(u')'));
  if (close < 0 || close < open) return parts;
  parts->valid = true;
  parts->index = name.mid(open + 1, close - open - 1);
  parts->varName = name.left(open);
  parts->key = NameKey(parts->varName);
  parts->parts = PartsOfIndex(parts->index);
  parts->closesAtEnd = IndexClosesAtEnd(name, parts->varName);
  return parts;
}

using IndexedNameMemo = TextMemo<Shared<const IndexedName>>;
IndexedNameMemo& IndexedNames() { return KIV_TEXT_CACHE(IndexedNameMemo); }

Shared<const IndexedName> KnownIndexedName(const QString& name) {
  auto& memo = IndexedNames();
  if (const auto* found = memo.Find(name)) return *found;
  Shared<const IndexedName> known = SplitIndexedName(name);
  memo.Put(name, known);
  return known;
}

}  // namespace

// A name written 「名前（…）」 reads its cell or entry, as the evaluator reads it.
QString GetVariable(const QString& name, bool& notFound, const QString& index) {
  if (name.isEmpty()) {
    notFound = true;
    return QString();
  }
  if (index.isEmpty() && (name.endsWith(u'）') || name.endsWith(u')'))) {
    const Shared<const IndexedName> known = KnownIndexedName(name);  // held: the index may run programs
    if (known->valid && !known->varName.isEmpty() && known->closesAtEnd)
      return GetVariableByKey(known->key, known->varName, notFound, known->index, &known->var);
  }
  return GetVariableByKey(NameKey(name), name, notFound, index);
}

namespace {

// An indexed write once its index is evaluated and no list cell took it in place.
void SetIndexedCell(const IndexedName& parts, const Index& ix, xxCmdData* var, QString& value) {
  qint64 i = 0;
  const bool byKey = !ix.AsIndex(i);
  if (SetIndexedInPlace(var, ix, byKey, i, value)) return;
  bool missing = false;
  QString cur = GetVariable(parts.varName, missing);
  QString newText;
  if (byKey) {
    if (ix.first.isEmpty()) {
      DictSet(cur, ix.first, value);  // reports the empty key
      return;
    }
    newText = DictSet(cur, ix.first, value);
  } else if (!WriteCell(cur, ix, i, value, newText)) {
    return;
  }
  MarkLinesText(Store(parts.varName, newText, value));
}

void SetIndexed(const QString& name, QString& value) {
  const Shared<const IndexedName> known = KnownIndexedName(name);  // held: the index may run programs
  if (!known->valid) {
    RaiseError(23, IconExclamation, name);
    return;  // the variable keeps its content
  }
  const IndexedName& parts = *known;
  const Index ix = SplitIndex(parts.parts);
  xxCmdData* var = parts.varName.isEmpty() ? nullptr : FindVariableCached(parts.key, parts.var);
  if (SetListCell(var, ix, value)) return;
  SetIndexedCell(parts, ix, var, value);
}

// A number written to a list cell that a counter names, in place; false: the
// general way writes it.
bool SetCounterCellNumber(const IndexedName& parts, double number) {
  qint64 c = 0;
  return parts.valid && CounterCell(*parts.parts, c) && !parts.varName.isEmpty() &&
         SetListCellNumber(FindVariableCached(parts.key, parts.var), c, number);
}

// A number written to the cell or entry of an index already split.
void SetSplitIndexNumber(const IndexedName& parts, const Index& ix, double number) {
  xxCmdData* var = parts.varName.isEmpty() ? nullptr : FindVariableCached(parts.key, parts.var);
  if (SetListCellNumber(var, ListCellOf(ix), number) || SetEntryNumber(var, ix, number)) return;
  QString value = NumberText(number);
  SetIndexedCell(parts, ix, var, value);
}

void SetIndexedNumber(const QString& name, double number) {
  const Shared<const IndexedName> known = KnownIndexedName(name);
  if (!known->valid) {
    RaiseError(23, IconExclamation, name);
    return;
  }
  const IndexedName& parts = *known;
  if (SetCounterCellNumber(parts, number)) return;
  SetSplitIndexNumber(parts, SplitIndex(parts.parts), number);
}

// CurrentNumberOf of a value read with `number`.
double CurrentNumberOfValue(const QString& text, const NumberRead& number) {
  if (!number.done) return text.isEmpty() ? 0 : WholeNumberOf(text);
  if (number.numeric) return number.value;
  if (number.empty) return 0;
  FailNotANumber();
}

// IncreaseVariable of the entry `key` of an indexed dictionary: its line found
// once for the read and the write, and the new number written in place.
// False: nothing done, the general way reads and writes it.
bool IncreaseEntry(xxCmdData& var, const QString& key, double amount) {
  if (!LineIndex::KeyFits(key)) return false;
  const LineIndex* lines = LineIndexOf(var);
  if (!lines) return false;
  const LineIndex::Found found = lines->Find(var.Text(), key);
  NumberRead number;
  QString text;  // an absent entry counts from 0, as an empty one does
  if (found.line >= 0) text = StoredEntry(lines->StoredAt(var.Text(), found, key), &number);
  const double current = CurrentNumberOfValue(text, number);
  char16_t digits[kNumberChars];
  const qsizetype n = NumberChars(current + amount, digits);  // holds nothing a dictionary escapes
  Shared<LineIndex> kept = var.Value.TakeLines();
  kept->SetStoredFound(var.Value.EditText(), found, key, QStringView(digits, n));
  var.Value.KeepLines(std::move(kept));
  return true;
}

// IncreaseVariable of a cell or entry 「名前（…）」 of an existing variable whose
// index evaluates without effects: the index is evaluated once for the read
// and the write, as evaluating it again would give it. False: nothing done.
bool IncreaseIndexed(const QString& name, double amount) {
  if (!name.endsWith(u'）') && !name.endsWith(u')')) return false;
  const Shared<const IndexedName> known = KnownIndexedName(name);  // held: the index may run programs
  const IndexedName& parts = *known;
  if (!parts.valid || parts.varName.isEmpty() || !parts.closesAtEnd) return false;
  xxCmdData* var = FindVariableCached(parts.key, parts.var);
  if (!var) return false;
  NestGuard guard;
  // a key held by another variable, read in place: no copy of it made
  if (const xxCmdData* word = IndexTextVariable(*parts.parts); word && word != var)
    if (qint64 i = 0; !TextIndex(word->Text(), i) && IncreaseEntry(*var, word->Text(), amount)) return true;
  const unsigned effects = EvalEffects;
  const Index ix = SplitIndex(parts.parts);
  // a key read and written as one: an index of one part that only read variables
  if (qint64 i = 0; !ix.AsIndex(i) && !parts.parts->sep && effects == EvalEffects &&
                    IncreaseEntry(*var, ix.first, amount))
    return true;
  NumberRead number;
  const QString text = ReadSplitIndex(parts.varName, *var, parts.index, *parts.parts, ix, effects, &number);
  const double current = CurrentNumberOfValue(text, number);
  if (effects != EvalEffects) {
    SetVariableNumber(name, current + amount);  // the index is evaluated again, as it asks
    return true;
  }
  SetSplitIndexNumber(parts, ix, current + amount);
  return true;
}

// 「ＡのＢ」 with the key evaluated: the entry written in place when the variable
// of the head still holds the text read before the key was evaluated.
bool SetEntryInPlace(xxCmdData* var, unsigned generation, QString& dict, const QString& key, QString& value) {
  if (!var || generation != NameTable::Generation || !IsSameText(var->Text(), dict)) return false;
  dict.clear();  // no second holder of the text
  SetDictEntry(*var, key, value);
  value = var->Text();
  return true;
}

// 「ＡのＢ」: true when the name was taken as a dictionary entry.
bool SetEntry(const QString& name, QString& value) {
  const Shared<const EntrySplits> splits = SplitsOfEntryName(name);
  for (const EntrySplit& split : *splits) {
    xxCmdData* headVar = nullptr;
    QString dict;
    const bool found = ReadHead(split, headVar, dict);
    if (!found && !split.quotedKey) continue;
    if (!found) dict.clear();
    const unsigned generation = NameTable::Generation;
    QString key = KeyOfSplit(split);
    if (key.isEmpty()) {
      DictSet(dict, key, value);  // reports the empty key; nothing changes
      return true;
    }
    if (SetEntryInPlace(headVar, generation, dict, key, value)) return true;
    value = DictSet(dict, key, value);
    if (found && !FindVariable(split.head)) {
      // the head is itself an entry (ＡのＢの「Ｃ」): write it back into Ａ
      SetVariable(split.head, value);
    } else {
      MarkLinesText(Store(split.head, QString(), value));
    }
    return true;
  }
  return false;
}

}  // namespace

// The variable of a plain name, made global when no scope has it yet.
static xxCmdData& PlainVariable(const QString& key, const QString& name, VarCache* cache) {
  if (xxCmdData* var = cache ? FindVariableCached(key, *cache) : FindVariableByKey(key)) return *var;
  xxCmdData entry;
  entry.Name = name;
  KIVEngine& e = KIV();
  e.GlobalVariables.Add(entry);
  return *e.GlobalVariables.FindKey(key);
}

void SetPlainNumber(const QString& key, const QString& name, double number, VarCache* cache) {
  PlainVariable(key, name, cache).Value.SetNumber(number);
}

void SetPlainVariable(const QString& key, const QString& name, const QString& value) {
  PlainVariable(key, name, nullptr).Value.SetText(value);
}

// A name holding a round bracket names a cell or an entry 「名前（…）」.
static bool HoldsIndex(const QString& name) {
  for (QChar c : name)
    if (c == u'（' || c == u'(') return true;
  return false;
}

void SetVariable(const QString& name, QString& value) {
  NestGuard guard;
  if (HoldsIndex(name)) {
    SetIndexed(name, value);
    return;
  }
  if (name.contains(u'の') && SetEntry(name, value)) return;
  Store(name, QString(), value);
}

void AppendVariable(const QString& name, QString& old, const QString& piece) {
  if (!HoldsIndex(name) && !name.contains(u'の'))
    if (xxCmdData* var = FindVariable(name); var && IsSameText(var->Text(), old)) {
      old = QString();  // no second holder: the text grows where it is
      var->Value.Append(piece);
      return;
    }
  SetVariable(name, old + piece);
}

void FailNotANumber() { Fail(QStringLiteral("not a number")); }

double WholeNumberOf(const QString& text) {
  double v = 0;
  if (!ParseNumeric(text, v)) FailNotANumber();
  return v;
}

double CurrentNumberOf(const QString& name) {
  bool notFound = false;
  const QString current = GetVariable(name, notFound);
  return current.isEmpty() ? 0 : WholeNumberOf(current);
}

void IncreaseVariable(const QString& name, double amount) {
  if (IncreaseIndexed(name, amount)) return;
  SetVariableNumber(name, CurrentNumberOf(name) + amount);
}

void SetVariableNumber(const QString& name, double number) {
  // a list cell that a counter names, seen before: written in place at once
  if (const auto* known = IndexedNames().Find(name); known && SetCounterCellNumber(**known, number)) return;
  if (!HoldsIndex(name)) {
    SetVariable(name, NumberText(number));
    return;
  }
  NestGuard guard;
  SetIndexedNumber(name, number);
}

}  // namespace kiv
