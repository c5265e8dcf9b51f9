// 辞書初期化 and the layout of structure dictionaries in memory. A field's kind
// is its name's first character: "@" a nested structure, "$" a fixed text,
// "#" a byte area, "!" a single, "%" a double, any other an integer.
#include "commands/structs.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "platform/codepage.h"

namespace kiv {

// Turns a dictionary into a block of native memory and back. CmdDictInit stores the layout in the
// dictionary itself, as the entries "__Keys", "__Size", "__Type" and "__Total", and must run
// first. DictToStruct then lays the values out, and StructToDict reads them back after use. Both
// get their offsets from FieldsOf, so the layout entries must not change between the two calls. A
// nested "@" field goes through the same pair recursively, its block owned by the outer one.
StructBlock::StructBlock(size_t size) : size_(size) {
  const size_t page = 4096;
  // Rounded up to whole pages: 5000 bytes map 8192. The minimum of one page matters for size 0,
  // since mmap refuses an empty length.
  mapped_ = std::max<size_t>(page, (size + page - 1) / page * page);
  // Anonymous pages start zero-filled, which the field writers rely on for every byte they leave
  // alone. MAP_32BIT keeps the address low enough for a 4-byte field.
  void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (p != MAP_FAILED) data_ = static_cast<unsigned char*>(p);
}

StructBlock::~StructBlock() {
  // The nested blocks are unmapped after this, when the member Nested is destroyed, so addresses
  // stored in "@" fields die with the outer block.
  if (data_) munmap(data_, mapped_);
}

namespace {

struct FieldSpec {
  QString key;
  size_t size = 0;
  size_t offset = 0;
};

QString Entry(const QString& dictionary, const QString& key) {
  bool notFound = false;
  return DictGet(dictionary, key, notFound);
}

// Halves round to even, so 2.5 gives 2. Zero, negative and NaN values, and those from 1 << 30 up,
// give 0: such a field takes no room and the next one shares its offset.
size_t WholeSize(const QString& text) {
  const double v = RoundHalfEven(ToNumber(text));
  return v > 0 && v < double(1 << 30) ? size_t(v) : 0;
}

// The fields in "__Keys" order, each stepping by its declared size; lists of
// different lengths give their common length.
std::vector<FieldSpec> FieldsOf(const QString& dictionary, size_t& blockSize) {
  // Splitting keeps empty parts, so a field without a name still holds its number in both lists.
  const QStringList keys = Entry(dictionary, QStringLiteral("__Keys")).split(u',');
  const QStringList sizes = Entry(dictionary, QStringLiteral("__Size")).split(u',');
  std::vector<FieldSpec> fields;
  size_t at = 0;
  for (qsizetype i = 0; i < std::min(keys.size(), sizes.size()); ++i) {
    // Fields are packed without alignment padding: sizes 4, 2, 8 give offsets 0, 4, 6. Padding has
    // to be declared as a field of its own.
    FieldSpec f{keys[i], WholeSize(sizes[i]), at};
    at += f.size;
    fields.push_back(f);
  }
  // The larger of the two sizes wins, so each field lies inside the block even when "__Total" is
  // smaller than the sum.
  blockSize = std::max(at, size_t(DictStructSize(dictionary)));
  return fields;
}

void PutInteger(unsigned char* p, size_t size, double value) {
  const double r = RoundHalfEven(value);
  // Converting a double outside the qint64 range is undefined in C++, so such values, infinities
  // and NaN are stored as 0.
  const qint64 v = std::isfinite(r) && std::fabs(r) < 9.2e18 ? qint64(r) : 0;
  // Sizes 5 to 7 get four bytes and the rest stay zero. Smaller fields keep the low bytes: 70000
  // in two bytes is stored as 4464.
  const size_t n = size >= 8 ? 8 : std::min<size_t>(size, 4);
  for (size_t b = 0; b < n; ++b) p[b] = static_cast<unsigned char>(quint64(v) >> (8 * b));
}

QString GetInteger(const unsigned char* p, size_t size) {
  if (size >= 8) {
    qint64 v;
    std::memcpy(&v, p, 8);
    return QString::number(v);
  }
  quint32 u = 0;
  for (size_t b = 0; b < std::min<size_t>(size, 4); ++b) u |= quint32(p[b]) << (8 * b);
  // Below 8 bytes, only a field of at least 4 can fill the sign bit: FF FF FF FF gives -1, FF FF
  // gives 65535.
  return QString::number(qint32(u));
}

void PutAddress(unsigned char* p, size_t size, const StructBlock* nested) {
  const quint64 address = nested ? quint64(reinterpret_cast<quintptr>(nested->Data())) : 0;
  if (size >= 8) std::memcpy(p, &address, 8);
  else if (size >= 4) {
    // The low half is the whole address, because the nested block was mapped with MAP_32BIT.
    const quint32 low = quint32(address);
    std::memcpy(p, &low, 4);
  }
}

void PutText(unsigned char* p, size_t size, const QString& value) {
  QByteArray bytes = ToCp932(value);
  bytes.append('\0');
  // The terminator is copied only if it fits: in 4 bytes, "ab" is followed by a zero, while "abcd"
  // fills the field with none.
  std::memcpy(p, bytes.constData(), std::min<size_t>(size, size_t(bytes.size())));
}

QString GetText(const unsigned char* p, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(p), qsizetype(size));
  // Zeros turn into spaces so that the loop below strips the padding too. Trailing spaces of the
  // text itself are lost with it, and bytes after an inner zero are kept.
  bytes.replace('\0', ' ');
  QString text = FromCp932(bytes);
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

// A single's text form: the shortest decimal that reads back as that single.
QString SingleText(float f) {
  // Seven digits drop the tail that widening brings: 0.1f widens to 0.10000000149 and comes out as
  // 0.1.
  return NumberText(QString::number(double(f), 'g', 7).toDouble());
}

// The caller must have just appended this field's slot to block.Nested, since the "@" case fills
// the last one.
void LayField(StructBlock& block, const FieldSpec& f, const QString& value) {
  unsigned char* p = block.Data() + f.offset;
  const QChar kind = f.key.isEmpty() ? QChar() : f.key[0];
  if (kind == u'@') {
    // The value is itself a dictionary text. If it is no structure, message 90 is raised and the
    // address stays 0.
    std::unique_ptr<StructBlock> nested = DictToStruct(value);
    PutAddress(p, f.size, nested.get());
    // Moving the pointer leaves the mapped memory where it is, so the address just written remains
    // valid.
    block.Nested.back() = std::move(nested);
  } else if (kind == u'$') {
    PutText(p, f.size, value);
  } else if (kind == u'#') {
    // the area starts zero-filled; the value is not copied in
  } else if (kind == u'!') {
    const float v = float(ToNumber(value));
    if (f.size >= 4) std::memcpy(p, &v, 4);
  } else if (kind == u'%') {
    const double v = ToNumber(value);
    if (f.size >= 8) std::memcpy(p, &v, 8);
  } else {
    PutInteger(p, f.size, ToNumber(value));
  }
}

QString ReadField(StructBlock& block, size_t index, const FieldSpec& f, const QString& old) {
  const unsigned char* p = block.Data() + f.offset;
  const QChar kind = f.key.isEmpty() ? QChar() : f.key[0];
  if (kind == u'@') {
    QString nested = old;
    // Reads the block kept in Nested, not the address now in the field, so a pointer replaced by
    // the call is not followed. The nested block is used up here.
    if (block.Nested[index]) StructToDict(nested, std::move(block.Nested[index]));
    return nested;
  }
  if (kind == u'$') return GetText(p, f.size);
  if (kind == u'#') return BytesToList(QByteArray(reinterpret_cast<const char*>(p), qsizetype(f.size)));
  if (kind == u'!') {
    // Too small to have been written by LayField, so the old value is kept.
    if (f.size < 4) return old;
    float v;
    std::memcpy(&v, p, 4);
    return SingleText(v);
  }
  if (kind == u'%') {
    if (f.size < 8) return old;
    double v;
    std::memcpy(&v, p, 8);
    return NumberText(v);
  }
  return GetInteger(p, f.size);
}

}  // namespace

int DictStructSize(const QString& dictionary) {
  bool notFound = false;
  const QString total = DictGet(dictionary, QStringLiteral("__Total"), notFound);
  if (notFound) return 0;
  const double v = RoundHalfEven(ToNumber(total));
  // 0 also covers totals out of range; DictToStruct and StructToDict take it as "no structure".
  return v > 0 && v < double(1 << 30) ? int(v) : 0;
}

std::unique_ptr<StructBlock> DictToStruct(const QString& dictionary) {
  if (DictStructSize(dictionary) == 0) {
    RaiseErrorText(QStringLiteral("この辞書は、構造体として利用できません。\n「辞書初期化」命令を使って辞書を初期化してください。"),
                   90, IconInformation);
    return nullptr;
  }
  size_t size = 0;
  const std::vector<FieldSpec> fields = FieldsOf(dictionary, size);
  auto block = std::make_unique<StructBlock>(size);
  if (!block->Valid()) return nullptr;
  for (const FieldSpec& f : fields) {
    // Every field gets a slot, structure or not, so that the index in Nested equals the field
    // number in ReadField.
    block->Nested.emplace_back();
    LayField(*block, f, Entry(dictionary, f.key));
  }
  return block;
}

void StructToDict(QString& dictionary, std::unique_ptr<StructBlock> block) {
  if (!block || DictStructSize(dictionary) == 0) return;
  size_t size = 0;
  // The specs hold copies of the keys, so the loop may replace the dictionary text while walking
  // them.
  const std::vector<FieldSpec> fields = FieldsOf(dictionary, size);
  const size_t count = std::min(fields.size(), block->Nested.size());
  for (size_t i = 0; i < count; ++i) {
    // Guards against a dictionary whose layout has grown since the block was made. Offsets never
    // fall, so the remaining fields are given up as well.
    if (fields[i].offset + fields[i].size > block->Size()) break;
    if (fields[i].key.isEmpty()) continue;
    const QString old = Entry(dictionary, fields[i].key);
    dictionary = DictSet(dictionary, fields[i].key, ReadField(*block, i, fields[i], old));
  }
}

namespace {

// Size, initial value and "__Type" entry of a type word.
void TypeOf(const QString& word, int& size, QString& initial, QString& type) {
  const QString w = Trim(word).toLower();
  initial = QStringLiteral("0");
  type.clear();
  if (w == u"long" || w == u"string" || w == u"dword" || w == u"lparam") size = 4;
  else if (w == u"integer" || w == u"int") size = 2;
  else if (w == u"double") size = 8, type = QStringLiteral("Double");
  else if (w == u"float" || w == u"single") size = 4, type = QStringLiteral("Single");
  else {
    // Any other word is read as a byte count, as in "$name=16", and the field starts empty instead
    // of "0".
    size = int(WholeSize(word));
    initial.clear();
  }
}

}  // namespace

void CmdDictInit(StatementRecord& rec) {
  QString de = QStringLiteral("で"), as = QStringLiteral("として");
  BindParticlesVar(rec, {&de, &as});
  QString definitions = EvalValue(de);
  // Line breaks go before the list is split, so a definition may run over several lines.
  definitions.remove(QStringLiteral("\r\n"));
  const QStringList items = ListToArray(definitions);
  const QString name = rec.WoArg;
  QString dictionary = EvalValue(name);
  // A name that evaluates to itself holds no dictionary yet. Otherwise the entries already there
  // are kept, apart from those set below.
  if (dictionary == name) dictionary.clear();
  QStringList keys, sizes, types;
  qint64 total = 0;
  for (const QString& item : items) {
    const qsizetype eq = item.indexOf(u'=');
    if (eq < 0) {
      // An item without "=" adds an empty entry to all three lists, keeping them in step; it adds
      // nothing to the total.
      keys << QString(), sizes << QString(), types << QString();
      continue;
    }
    const QString field = Trim(item.left(eq));
    int size = 0;
    QString initial, type;
    TypeOf(item.mid(eq + 1), size, initial, type);
    dictionary = DictSet(dictionary, field, initial);
    keys << field, sizes << QString::number(size), types << type;
    // Items a=long, b=integer and $c=10 give sizes "4,2,10" and a total of 16.
    total += size;
  }
  dictionary = DictSet(dictionary, QStringLiteral("__Keys"), keys.join(u','));
  dictionary = DictSet(dictionary, QStringLiteral("__Size"), sizes.join(u','));
  dictionary = DictSet(dictionary, QStringLiteral("__Type"), types.join(u','));
  dictionary = DictSet(dictionary, QStringLiteral("__Total"), QString::number(total));
  SetVariable(name, dictionary);
}

}  // namespace kiv
