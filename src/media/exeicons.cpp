/*
 * Digs an icon group out of a Windows executable and writes it as .ico bytes. ReadHeaders finds
 * the sections and the resource directory, ReadDirectory lists the entries at one level of the
 * resource tree, EntryData follows an entry down to its bytes, and RebuildIcoFile joins a group
 * with the images it names. File access goes through Bytes, and a failed step ends in an empty
 * result. Two kinds of position occur: addresses in the loaded image, which FileOffset must
 * translate, and offsets from the start of the resource directory.
 */
#include "media/exeicons.h"

#include <QList>
#include <optional>

namespace kiv {
namespace {

// A group resource only lists its images by id; the pixels of each are a separate resource of the
// icon type, so both types are needed.
constexpr quint32 kRtIcon = 3;
constexpr quint32 kRtGroupIcon = 14;

// Every read is checked against the file: a bad offset gives nothing.
class Bytes {
 public:
  // Only a reference is kept: the byte array must outlive this object.
  explicit Bytes(const QByteArray& b) : b_(b) {}
  std::optional<quint32> U16(qint64 at) const { return Le(at, 2); }
  std::optional<quint32> U32(qint64 at) const { return Le(at, 4); }
  // Compares n with what is left after at instead of adding the two, so a huge length cannot
  // overflow the sum.
  bool Has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at <= b_.size() && n <= b_.size() - at; }
  QByteArray Mid(qint64 at, qint64 n) const { return Has(at, n) ? b_.mid(at, n) : QByteArray(); }

 private:
  std::optional<quint32> Le(qint64 at, int n) const {
    if (!Has(at, n)) return std::nullopt;
    quint32 v = 0;
    // Little-endian, built from the highest byte down: 4D 5A reads as 0x5A4D. The cast to quint8
    // keeps bytes above 0x7F from being sign-extended.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | quint8(b_[at + i]);
    return v;
  }
  const QByteArray& b_;
};

// va and size describe the section in memory, raw and rawSize its bytes in the file.
struct Section {
  quint32 va, size, raw, rawSize;
};

struct PeImage {
  QList<Section> sections;
  quint32 resourceRva = 0;
  qint64 resourceOffset = -1;  // of the resource directory in the file
};

std::optional<qint64> FileOffset(const PeImage& pe, quint32 rva) {
  for (const Section& s : pe.sections) {
    // A section at address 0x1000 stored at 0x400 maps 0x1200 to 0x600. Addresses beyond rawSize
    // exist only in memory, so they have no offset in the file.
    const quint32 span = qMax(s.size, s.rawSize);
    if (rva >= s.va && rva - s.va < span && rva - s.va < s.rawSize) return qint64(s.raw) + (rva - s.va);
  }
  return std::nullopt;
}

std::optional<PeImage> ReadHeaders(const Bytes& f) {
  // A failed read compares unequal to any number, so a file too short for the signature is turned
  // away here as well.
  if (f.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const auto lfanew = f.U32(0x3C);
  if (!lfanew || f.U32(*lfanew) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const qint64 coff = qint64(*lfanew) + 4;
  const auto sections = f.U16(coff + 2), optSize = f.U16(coff + 16);
  const qint64 opt = coff + 20;
  const auto magic = f.U16(opt);
  if (!sections || !optSize || !magic) return std::nullopt;
  // The data directories start later in the 64-bit header (0x20B) than in the 32-bit one (0x10B),
  // and their count is in the four bytes before them. An unknown magic leaves dirs at −1; the
  // count read then fails its bounds check.
  const qint64 dirs = *magic == 0x20B ? opt + 112 : *magic == 0x10B ? opt + 96 : -1;
  const auto dirCount = f.U32(dirs - 4);
  if (dirs < 0 || !dirCount || *dirCount < 3) return std::nullopt;
  PeImage pe;
  const auto rva = f.U32(dirs + 16);  // data directory 2: resources
  if (!rva || *rva == 0) return std::nullopt;
  pe.resourceRva = *rva;
  // The section table follows the optional header, whose size is taken from the file because it
  // varies.
  const qint64 table = opt + *optSize;
  for (quint32 i = 0; i < *sections; ++i) {
    const qint64 at = table + 40 * qint64(i);
    const auto va = f.U32(at + 12), size = f.U32(at + 8), rawSize = f.U32(at + 16), raw = f.U32(at + 20);
    // One section header cut off by the end of the file rejects the whole file.
    if (!va || !size || !rawSize || !raw) return std::nullopt;
    pe.sections.append({*va, *size, *raw, *rawSize});
  }
  const auto off = FileOffset(pe, pe.resourceRva);
  if (!off) return std::nullopt;
  pe.resourceOffset = *off;
  return pe;
}

// target is relative to the resource directory: another directory when subdir is set, otherwise a
// record holding the data's address and size.
struct DirEntry {
  quint32 id;  // 0xFFFFFFFF for a named entry
  quint32 target;
  bool subdir;
};

// The entries of one resource directory (offsets relative to the section).
QList<DirEntry> ReadDirectory(const Bytes& f, const PeImage& pe, quint32 at) {
  QList<DirEntry> out;
  const qint64 base = pe.resourceOffset + at;
  const auto named = f.U16(base + 12), ids = f.U16(base + 14);
  if (!named || !ids) return out;
  const quint32 count = *named + *ids;
  // Checks the whole table at once, so the reads in the loop can be dereferenced without a test.
  if (!f.Has(base + 16, 8 * qint64(count))) return out;
  for (quint32 i = 0; i < count; ++i) {
    const quint32 name = *f.U32(base + 16 + 8 * i), data = *f.U32(base + 20 + 8 * i);
    // The top bit is a flag in both words, marking a name in the first and a subdirectory in the
    // second; the lower bits of the second are the offset.
    out.append({(name & 0x80000000u) ? 0xFFFFFFFFu : name, data & 0x7FFFFFFFu, (data & 0x80000000u) != 0});
  }
  return out;
}

// The data of the first language of an entry, following at most the two
// directory levels below a type.
QByteArray EntryData(const Bytes& f, const PeImage& pe, DirEntry e) {
  // The fixed depth also ends the walk when a malformed directory points back to itself.
  for (int depth = 0; e.subdir && depth < 2; ++depth) {
    const QList<DirEntry> inner = ReadDirectory(f, pe, e.target);
    if (inner.isEmpty()) return QByteArray();
    e = inner.first();
  }
  if (e.subdir) return QByteArray();
  const auto rva = f.U32(pe.resourceOffset + e.target), size = f.U32(pe.resourceOffset + e.target + 4);
  if (!rva || !size) return QByteArray();
  // The data's position is an address in memory, unlike the offsets above it in the tree, so it
  // goes through FileOffset.
  const auto off = FileOffset(pe, *rva);
  return off ? f.Mid(*off, *size) : QByteArray();
}

std::optional<DirEntry> TypeDirectory(const Bytes& f, const PeImage& pe, quint32 type) {
  for (const DirEntry& e : ReadDirectory(f, pe, 0))
    if (e.id == type && e.subdir) return e;
  return std::nullopt;
}

QByteArray IconById(const Bytes& f, const PeImage& pe, const DirEntry& icons, quint32 id) {
  for (const DirEntry& e : ReadDirectory(f, pe, icons.target))
    if (e.id == id) return EntryData(f, pe, e);
  // An id that is not found gives empty bytes; the rebuilt file then lists that image with size 0.
  return QByteArray();
}

void PutLe(QByteArray& out, quint32 v, int n) {
  for (int i = 0; i < n; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// GRPICONDIR entries are 14 bytes ending in the RT_ICON id; a .ico entry is 16
// bytes ending in the image's file offset.
QByteArray RebuildIcoFile(const Bytes& f, const PeImage& pe, const DirEntry& icons, const QByteArray& group) {
  const Bytes g(group);
  const auto count = g.U16(4);
  // Type 1 marks icons. The length check covers all the entries, so the id reads below cannot
  // fail.
  if (g.U16(2) != 1 || !count || *count == 0 || !g.Has(6, 14 * qint64(*count))) return QByteArray();
  QList<QByteArray> images;
  for (quint32 i = 0; i < *count; ++i) images.append(IconById(f, pe, icons, *g.U16(6 + 14 * i + 12)));
  QByteArray out;
  PutLe(out, 0, 2);
  PutLe(out, 1, 2);
  PutLe(out, *count, 2);
  // Images start after the 6-byte header and the 16-byte entries: with two icons the first is at
  // 38, and if it has 1000 bytes the second is at 1038. They must be appended in the order of the
  // entries for these offsets to hold.
  quint32 offset = 6 + 16 * *count;
  for (quint32 i = 0; i < *count; ++i) {
    out.append(group.mid(6 + 14 * i, 8));  // width, height, colours, reserved, planes, bit count
    PutLe(out, quint32(images[i].size()), 4);
    PutLe(out, offset, 4);
    offset += quint32(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  return out;
}

}  // namespace

QByteArray ExecutableIconFile(const QByteArray& file, int index) {
  const Bytes f(file);
  const std::optional<PeImage> pe = ReadHeaders(f);
  if (!pe) return QByteArray();
  const auto groups = TypeDirectory(f, *pe, kRtGroupIcon);
  const auto icons = TypeDirectory(f, *pe, kRtIcon);
  if (!groups || !icons) return QByteArray();
  const QList<DirEntry> entries = ReadDirectory(f, *pe, groups->target);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    // Index 2 takes the third group, −5 the group with id 5. Widening before the negation keeps
    // the lowest int from overflowing.
    const bool wanted = index >= 0 ? i == index : entries[i].id == quint32(-qint64(index));
    if (wanted) return RebuildIcoFile(f, *pe, *icons, EntryData(f, *pe, entries[i]));
  }
  return QByteArray();
}

}  // namespace kiv
