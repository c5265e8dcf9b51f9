#include "engine/program_formats.h"

#include <QFile>
#include <algorithm>

#include "engine/core.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

namespace kiv {

// ------------------------------------------------------------------ the end of an ELF image

namespace {

// Little- or big-endian unsigned fields of a header held in memory.
struct ElfFields {
  const QByteArray& bytes;
  bool little;
  bool Has(qint64 at, int size) const { return at >= 0 && at + size <= bytes.size(); }
  // Does no bounds check: the caller must know the field lies inside, through Has for the file
  // header and through minEntry for table entries.
  quint64 Get(qint64 at, int size) const {
    quint64 v = 0;
    for (int i = 0; i < size; ++i) {
      // Takes the most significant byte first in either byte order. The bytes 34 12 read as
      // little-endian are visited as 12, 34 and give 0x1234.
      const quint64 b = quint8(bytes[at + (little ? size - 1 - i : i)]);
      v = (v << 8) | b;
    }
    return v;
  }
};

// The end of a table of count entries of entrySize bytes at offset; the end of
// each entry's own part of the file is added by `partEnd`.
template <class F>
bool TableEnd(QFile& f, quint64 offset, quint64 count, quint64 entrySize, quint64 minEntry, bool little,
              quint64& end, F partEnd) {
  // An absent table passes whatever its offset says and leaves `end` as it was, so an image
  // without section headers is still accepted.
  if (count == 0) return true;
  // These limits also keep the sum below from wrapping: count and entrySize both come from 16-bit
  // fields and offset is at most the file size. The minimum entry size keeps the reads in partEnd
  // inside the table.
  if (entrySize < minEntry || count > 65535 || offset > quint64(f.size())) return false;
  const quint64 tableEnd = offset + count * entrySize;
  if (tableEnd > quint64(f.size())) return false;
  end = std::max(end, tableEnd);
  if (!f.seek(qint64(offset))) return false;
  const QByteArray table = f.read(qint64(count * entrySize));
  if (quint64(table.size()) != count * entrySize) return false;
  ElfFields t{table, little};
  for (quint64 i = 0; i < count; ++i) {
    quint64 partEndAt = 0;
    if (!partEnd(t, qint64(i * entrySize), partEndAt)) return false;
    end = std::max(end, partEndAt);
  }
  return true;
}

}  // namespace

qint64 OverlayOffset(const QString& exePath) {
  QFile f(ToFsPath(exePath));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = f.read(64);
  // 52 bytes is a whole 32-bit ELF header; a 64-bit one takes all 64 bytes and is checked again
  // below, once the class is known.
  if (head.size() < 52 || !head.startsWith("\x7f" "ELF")) return 0;
  const bool wide = head[4] == 2;
  if (!wide && head[4] != 1) return 0;
  if (head[5] != 1 && head[5] != 2) return 0;
  const bool little = head[5] == 1;
  ElfFields h{head, little};
  const int word = wide ? 8 : 4;
  const qint64 at = wide ? 32 : 28;  // e_phoff, then e_shoff, flags, sizes and counts
  // With 8-byte words this is 32 + 16 + 4 = 52, with 4-byte words 28 + 8 + 4 = 40. The 12 bytes of
  // size fields then end at 64 or 52, the full header length.
  const qint64 sizes = at + 2 * word + 4;  // e_ehsize … e_shstrndx: six 16-bit fields
  if (!h.Has(sizes, 12)) return 0;
  const quint64 phoff = h.Get(at, word), shoff = h.Get(at + word, word);
  const quint64 ehsize = h.Get(sizes, 2), phentsize = h.Get(sizes + 2, 2), phnum = h.Get(sizes + 4, 2),
                shentsize = h.Get(sizes + 6, 2), shnum = h.Get(sizes + 8, 2);
  // Starts from the end of the header, even if e_ehsize claims less, so the result is never 0 for
  // an accepted image.
  quint64 end = std::max<quint64>(ehsize, quint64(sizes + 12));
  // segments: p_offset + p_filesz
  const bool segmentsOk = TableEnd(f, phoff, phnum, phentsize, wide ? 56 : 32, little, end,
                                   [&](const ElfFields& t, qint64 e, quint64& partEnd) {
                                     const quint64 off = t.Get(e + (wide ? 8 : 4), word);
                                     const quint64 size = t.Get(e + (wide ? 32 : 16), word);
                                     partEnd = off + size;
                                     // An unsigned sum smaller than one of its terms has wrapped,
                                     // so such an entry rejects the whole image.
                                     return partEnd >= off;
                                   });
  // sections that occupy file bytes (not SHT_NOBITS): sh_offset + sh_size
  const bool sectionsOk = TableEnd(f, shoff, shnum, shentsize, wide ? 64 : 40, little, end,
                                   [&](const ElfFields& t, qint64 e, quint64& partEnd) {
                                     const quint64 type = t.Get(e + 4, 4);
                                     const quint64 off = t.Get(e + (wide ? 24 : 16), word);
                                     const quint64 size = t.Get(e + (wide ? 32 : 20), word);
                                     // A SHT_NOBITS section has a size in memory but no bytes in
                                     // the file. Counting it could put the end too far, so it
                                     // yields 0, which the maximum ignores.
                                     partEnd = type == 8 ? 0 : off + size;
                                     return partEnd >= off || type == 8;
                                   });
  if (!segmentsOk || !sectionsOk || end > quint64(f.size())) return 0;
  return qint64(end);
}

// ------------------------------------------------------------------ the packed index

namespace {
// The key byte of a position of the index (the same for both directions).
quint8 IndexKey(qsizetype i) { return quint8(0xA7 + 31 * i); }
}  // namespace

// The key starts at 0xA7 and grows by 31 per byte, modulo 256. For "ab", 61 xor A7 is C6 and 62
// xor C6 is A4, so "C6A4" is stored, twice as long as the code page 932 bytes.
QByteArray ScrambleIndex(const QString& index) {
  QByteArray bytes = ToCp932(index);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(quint8(bytes[i]) ^ IndexKey(i));
  return bytes.toHex().toUpper();
}

namespace {
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  Fail(QStringLiteral("not a hexadecimal digit"));
}
}  // namespace

QString HexPairsToText(const QString& pairs) {
  if (pairs.size() % 2 != 0) Fail(QStringLiteral("odd number of hexadecimal digits"));
  QString out;
  out.reserve(pairs.size() / 2);
  for (qsizetype i = 0; i < pairs.size(); i += 2)
    out += QChar(char16_t(HexDigit(pairs[i]) * 16 + HexDigit(pairs[i + 1])));
  return out;
}

// Each character from HexPairsToText is in the range 0 to 255, so narrowing it to a byte loses
// nothing. A failure there becomes false, and `index` is then left untouched.
bool UnscrambleIndex(const QByteArray& stored, QString& index) {
  QString byteText;
  if (!SkipFailure([&] { byteText = HexPairsToText(QString::fromLatin1(stored)); })) return false;
  QByteArray bytes(byteText.size(), '\0');
  for (qsizetype i = 0; i < byteText.size(); ++i) bytes[i] = char(quint8(byteText[i].unicode()) ^ IndexKey(i));
  index = FromCp932(bytes);
  return true;
}

// ReadIndex splits the index at Chr(4) and ExtractEntries cuts each entry at its first comma, so a
// name must contain neither.
QByteArray PackedBlock(const QVector<PackedFile>& files) {
  QStringList entries;
  for (const PackedFile& f : files) entries << f.Name + u',' + QString::number(f.Data.size());
  const QByteArray index = ScrambleIndex(entries.join(QChar(4)));
  QByteArray block("INFO:");
  const quint32 length = quint32(index.size());
  for (int i = 0; i < 4; ++i) block += char((length >> (8 * i)) & 0xFF);
  block += index;
  // ReadIndex skips by the same formula: an index of 6 bytes gets 1 filler byte, one of 8 bytes
  // gets 3.
  block += QByteArray(3 - int(index.size() % 4), '\0');
  for (const PackedFile& f : files) {
    block += f.Data;
    // Here the filler is 1 to 4 bytes, never none: 5 bytes of data get 3, and 8 bytes get 4.
    // ExtractEntries steps over the same amount.
    block += QByteArray(4 - int(f.Data.size() % 4), '\0');
  }
  return block;
}

// With no separator both searches give -1 and the whole name is kept. "lib\a.txt" becomes "a.txt",
// while "lib/" and "a..b" are refused. Dropping the folders keeps the target directly inside
// MaterialFolder.
QString ExtractedName(const QString& storedName) {
  const qsizetype cut = std::max(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\'));
  const QString name = storedName.mid(cut + 1);
  if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.contains(QChar(0))) return QString();
  return name;
}

// ------------------------------------------------------------------ compiled programs

namespace {

const QChar kLineSeparator = QChar(0x1E);
const QChar kEscape = QChar(0x1F);

// The code table: each control character stands for one word of the language.
struct CodeWord {
  char16_t code;
  const char16_t* word;
};
// Codes must stay below 0x20, where RestoreLine looks them up, and must avoid tab, 0x1E and 0x1F,
// which have their own meaning in a coded line. Changing the word of a code changes what existing
// compiled files decode to.
const CodeWord kCodeWords[] = {
    {0x01, u"手順は　"}, {0x02, u"終わり"},   {0x03, u"もし　"},   {0x04, u"ならば"},
    {0x05, u"なら"},     {0x06, u"違えば"},   {0x07, u"を表示"},   {0x08, u"繰り返す"},
    {0x0B, u"繰り返し"}, {0x0C, u"抜ける"},   {0x0E, u"それ"},     {0x0F, u"を待て"},
    {0x10, u"待機"},     {0x11, u"飛ぶ"},     {0x12, u"ここだけの変数"}, {0x13, u"から"},
    {0x14, u"まで"},     {0x15, u"として"},   {0x16, u"の設定"},   {0x17, u"ウィンドウ"},
    {0x18, u"ボタン"},   {0x19, u"テキスト"}, {0x1A, u"クリック"}, {0x1B, u"エラー"},
    {0x1C, u"は　"},
};

// The table with the longest words first, so that a word is not taken apart by a shorter one.
const QVector<const CodeWord*>& CodeWordsLongestFirst() {
  // Built once, on first use. The pointers stay valid because the table lives as long as the
  // program.
  static const QVector<const CodeWord*> sorted = [] {
    QVector<const CodeWord*> v;
    for (const CodeWord& c : kCodeWords) v << &c;
    std::stable_sort(v.begin(), v.end(), [](const CodeWord* a, const CodeWord* b) {
      return std::char_traits<char16_t>::length(a->word) > std::char_traits<char16_t>::length(b->word);
    });
    return v;
  }();
  return sorted;
}

// Control characters of the line itself are escaped, so that every code means a word.
QString CodeLine(const QString& line) {
  QString out;
  for (qsizetype i = 0; i < line.size();) {
    bool coded = false;
    for (const CodeWord* c : CodeWordsLongestFirst()) {
      const QStringView word(c->word);
      if (QStringView(line).mid(i).startsWith(word)) {
        out += QChar(c->code);
        i += word.size();
        coded = true;
        break;
      }
    }
    if (coded) continue;
    const QChar ch = line[i++];
    // 0x01 in the source is written as 0x1F 0x41. The second character falls in 0x40 to 0x5F, so
    // it is never mistaken for a code or a line separator. A tab has no code and goes through
    // unchanged.
    if (ch.unicode() < 0x20 && ch != u'\t') {
      out += kEscape;
      out += QChar(char16_t(ch.unicode() + 0x40));
    } else {
      out += ch;
    }
  }
  return out;
}

QString RestoreLine(QStringView coded) {
  QString out;
  for (qsizetype i = 0; i < coded.size(); ++i) {
    const QChar ch = coded[i];
    if (ch == kEscape) {
      // Steps over the escaped character so that it is not looked up as a code. An escape that
      // ends the line is dropped.
      if (i + 1 < coded.size()) out += QChar(char16_t(coded[++i].unicode() - 0x40));
      continue;
    }
    const CodeWord* found = nullptr;
    if (ch.unicode() < 0x20)
      for (const CodeWord& c : kCodeWords)
        if (c.code == ch.unicode()) found = &c;
    if (found)
      out += QStringView(found->word);
    else
      out += ch;
  }
  return out;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

}  // namespace

QByteArray TransformCompiledBytes(QByteArray bytes) {
  quint32 state = 0x4B495658u;  // a fixed start, so the transform is its own inverse
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // The state depends only on the position, never on the data, so both directions see the same
    // keys. The arithmetic relies on unsigned 32-bit wraparound.
    state = state * 1103515245u + 12345u;
    bytes[i] = char(quint8(bytes[i]) ^ quint8(state >> 16));
  }
  return bytes;
}

QByteArray EncodeCompiledProgram(const QString& programText) {
  QString text = ToCrlfLineEnds(programText);
  QStringList coded;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) coded << CodeLine(line);
  const QString joined = coded.join(kLineSeparator);
  QByteArray bytes = ToCp932(joined);
  if (FromCp932(bytes) != joined) bytes = kUtf8Bom + joined.toUtf8();
  return TransformCompiledBytes(bytes);
}

QString DecodeCompiledProgram(const QByteArray& compiled) {
  const QByteArray bytes = TransformCompiledBytes(compiled);
  const QString text = bytes.startsWith(kUtf8Bom) ? QString::fromUtf8(bytes.mid(3)) : FromCp932(bytes);
  QStringList lines;
  // Splitting comes before restoring, because a restored line may itself contain 0x1E. The views
  // point into `text`, which must outlive the loop.
  for (QStringView coded : QStringView(text).split(kLineSeparator)) lines << RestoreLine(coded);
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace kiv
