// Picture files made byte by byte for the tests: icons with several frames,
// a Windows executable carrying them, and small metafiles.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>

namespace fixtures {

inline void Put(QByteArray& b, quint32 v, int n) {
  for (int i = 0; i < n; ++i) b.append(i < 4 ? char((v >> (8 * i)) & 0xFF) : char(0));  // wider fields pad with zeros
}

// One 32-bit icon image: the header, the colour rows (bottom up), an empty mask.
inline QByteArray IconImage(int size, QColor colour) {
  QByteArray b;
  Put(b, 40, 4);
  Put(b, quint32(size), 4);
  Put(b, quint32(size * 2), 4);
  Put(b, 1, 2);
  Put(b, 32, 2);
  Put(b, 0, 4);
  Put(b, 0, 4);
  Put(b, 0, 16);
  for (int i = 0; i < size * size; ++i) Put(b, 0xFF000000u | (colour.rgb() & 0xFFFFFF), 4);
  const int maskRow = ((size + 31) / 32) * 4;
  b.append(QByteArray(maskRow * size, '\0'));
  return b;
}

// A .ico file with one frame per (size, colour), in that order.
inline QByteArray IcoFile(const QList<QPair<int, QColor>>& frames) {
  QByteArray head, data;
  Put(head, 0, 2);
  Put(head, 1, 2);
  Put(head, quint32(frames.size()), 2);
  quint32 offset = 6 + 16 * quint32(frames.size());
  for (const auto& [size, colour] : frames) {
    const QByteArray image = IconImage(size, colour);
    head.append(char(size & 0xFF));
    head.append(char(size & 0xFF));
    Put(head, 0, 2);
    Put(head, 1, 2);
    Put(head, 32, 2);
    Put(head, quint32(image.size()), 4);
    Put(head, offset, 4);
    offset += quint32(image.size());
    data.append(image);
  }
  return head + data;
}

// A PE32 image whose one section holds the resource directory: one icon group
// (id 1) of the frames, RT_ICON ids 1…n.
inline QByteArray ExeWithIcon(const QList<QPair<int, QColor>>& frames) {
  const quint32 sectionRva = 0x1000, sectionRaw = 0x200;
  QList<QByteArray> images;
  for (const auto& [size, colour] : frames) images.append(IconImage(size, colour));
  QByteArray group;
  Put(group, 0, 2);
  Put(group, 1, 2);
  Put(group, quint32(frames.size()), 2);
  for (qsizetype i = 0; i < frames.size(); ++i) {
    group.append(char(frames[i].first));
    group.append(char(frames[i].first));
    Put(group, 0, 2);
    Put(group, 1, 2);
    Put(group, 32, 2);
    Put(group, quint32(images[i].size()), 4);
    Put(group, quint32(i + 1), 2);
  }
  // layout: root (2 types) | type 3 dir | type 14 dir | name dirs | lang dirs | data entries | data
  const quint32 n = quint32(frames.size());
  auto dir = [](QByteArray& r, const QList<QPair<quint32, quint32>>& entries) {
    Put(r, 0, 12);
    Put(r, 0, 2);
    Put(r, quint32(entries.size()), 2);
    for (const auto& [id, target] : entries) {
      Put(r, id, 4);
      Put(r, target, 4);
    }
  };
  const quint32 iconType = 16 + 16, groupType = iconType + 16 + 8 * n;
  const quint32 iconNames = groupType + 24, groupName = iconNames + 24 * n, dataEntries = groupName + 24;
  const quint32 dataStart = dataEntries + 16 * (n + 1);
  QByteArray r;
  dir(r, {{3, 0x80000000u | iconType}, {14, 0x80000000u | groupType}});
  QList<QPair<quint32, quint32>> icons;
  for (quint32 i = 0; i < n; ++i) icons.append({i + 1, 0x80000000u | (iconNames + 24 * i)});
  dir(r, icons);
  dir(r, {{1, 0x80000000u | groupName}});
  for (quint32 i = 0; i < n; ++i) dir(r, {{0x411, dataEntries + 16 * i}});
  dir(r, {{0x411, dataEntries + 16 * n}});
  Q_ASSERT(quint32(r.size()) == dataEntries);
  quint32 at = dataStart;
  QByteArray blobs;
  for (quint32 i = 0; i <= n; ++i) {
    const QByteArray& blob = i < n ? images[i] : group;
    Put(r, sectionRva + at, 4);
    Put(r, quint32(blob.size()), 4);
    Put(r, 0, 8);
    at += quint32(blob.size());
    blobs.append(blob);
  }
  r.append(blobs);
  QByteArray f(0x80, '\0');
  f[0] = 'M';
  f[1] = 'Z';
  f[0x3C] = char(0x80);
  f.append("PE\0\0", 4);
  Put(f, 0x14C, 2);  // i386
  Put(f, 1, 2);      // one section
  Put(f, 0, 12);
  Put(f, 224, 2);  // optional header size
  Put(f, 0x102, 2);
  QByteArray opt;
  Put(opt, 0x10B, 2);
  opt.append(QByteArray(90, '\0'));
  Put(opt, 16, 4);  // data directories
  for (int i = 0; i < 16; ++i) {
    Put(opt, i == 2 ? sectionRva : 0, 4);
    Put(opt, i == 2 ? quint32(r.size()) : 0, 4);
  }
  f.append(opt);
  QByteArray section(".rsrc\0\0\0", 8);
  Put(section, quint32(r.size()), 4);
  Put(section, sectionRva, 4);
  Put(section, quint32(r.size()), 4);
  Put(section, sectionRaw, 4);
  Put(section, 0, 16);
  f.append(section);
  f.append(QByteArray(int(sectionRaw) - f.size(), '\0'));
  f.append(r);
  return f;
}

// A placeable WMF of one rectangle: 1440 × 720 units at 1440 per inch.
inline QByteArray WmfFile() {
  QByteArray b;
  Put(b, 0x9AC6CDD7u, 4);
  Put(b, 0, 2);
  Put(b, 0, 2);
  Put(b, 0, 2);
  Put(b, 1440, 2);
  Put(b, 720, 2);
  Put(b, 1440, 2);
  Put(b, 0, 4);
  quint16 sum = 0;
  for (int i = 0; i < 20; i += 2) sum ^= quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8));
  Put(b, sum, 2);
  const quint32 words = 9 + 7 + 3;
  Put(b, 1, 2);
  Put(b, 9, 2);
  Put(b, 0x300, 2);
  Put(b, words, 4);
  Put(b, 0, 2);
  Put(b, 7, 4);
  Put(b, 0, 2);
  Put(b, 7, 4);  // META_RECTANGLE: bottom, right, top, left
  Put(b, 0x041B, 2);
  Put(b, 600, 2);
  Put(b, 1200, 2);
  Put(b, 100, 2);
  Put(b, 100, 2);
  Put(b, 3, 4);
  Put(b, 0, 2);
  return b;
}

// An EMF of one rectangle, framed 100 × 50 pixels (hundredths of a millimetre).
inline QByteArray EmfFile() {
  QByteArray b;
  auto header = [&b](quint32 total, quint32 records) {
    Put(b, 1, 4);
    Put(b, 88, 4);
    for (quint32 v : {0u, 0u, 99u, 49u, 0u, 0u, 2646u, 1323u}) Put(b, v, 4);
    Put(b, 0x464D4520u, 4);
    Put(b, 0x10000, 4);
    Put(b, total, 4);
    Put(b, records, 4);
    Put(b, 1, 2);
    Put(b, 0, 2);
    Put(b, 0, 12);
    for (quint32 v : {1024u, 768u, 320u, 240u}) Put(b, v, 4);
  };
  header(88 + 24 + 20, 3);
  Put(b, 43, 4);  // EMR_RECTANGLE
  Put(b, 24, 4);
  for (quint32 v : {10u, 10u, 80u, 40u}) Put(b, v, 4);
  Put(b, 14, 4);  // EMR_EOF
  Put(b, 20, 4);
  Put(b, 0, 4);
  Put(b, 16, 4);
  Put(b, 20, 4);
  return b;
}

// A placeable WMF around the given records: its box in units of `inch` per
// inch, `objects` the most objects the records hold at once.
inline QByteArray Wmf(QList<qint16> box, quint16 inch, const QByteArray& records, quint16 objects = 0) {
  QByteArray b;
  Put(b, 0x9AC6CDD7u, 4);
  Put(b, 0, 2);
  for (qint16 v : box) Put(b, quint16(v), 2);
  Put(b, inch, 2);
  Put(b, 0, 4);
  quint16 sum = 0;
  for (int i = 0; i < 20; i += 2) sum ^= quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8));
  Put(b, sum, 2);
  Put(b, 1, 2);
  Put(b, 9, 2);
  Put(b, 0x300, 2);
  Put(b, quint32(9 + records.size() / 2 + 3), 4);
  Put(b, objects, 2);
  Put(b, 8, 4);
  Put(b, 0, 2);
  b.append(records);
  Put(b, 3, 4);  // the end record
  Put(b, 0, 2);
  return b;
}

// One WMF record: its function and 16-bit parameters.
inline QByteArray WmfRecord(quint16 function, QList<quint16> params) {
  QByteArray b;
  Put(b, quint32(3 + params.size()), 4);
  Put(b, function, 2);
  for (quint16 p : params) Put(b, p, 2);
  return b;
}

// An EMF around the given records: bounds in pixels, frame in hundredths of
// a millimetre, on a reference device of 96 pixels per inch.
inline QByteArray Emf(QList<quint32> bounds, QList<quint32> frame, const QByteArray& records, int count) {
  QByteArray b;
  Put(b, 1, 4);
  Put(b, 88, 4);
  for (quint32 v : bounds) Put(b, v, 4);
  for (quint32 v : frame) Put(b, v, 4);
  Put(b, 0x464D4520u, 4);
  Put(b, 0x10000, 4);
  Put(b, quint32(88 + records.size() + 20), 4);
  Put(b, quint32(count + 2), 4);
  Put(b, 2, 2);
  Put(b, 0, 2);
  Put(b, 0, 12);
  for (quint32 v : {960u, 480u, 254u, 127u}) Put(b, v, 4);
  b.append(records);
  for (quint32 v : {14u, 20u, 0u, 16u, 20u}) Put(b, v, 4);  // EMR_EOF
  return b;
}

// One EMF record: its type and 32-bit fields.
inline QByteArray EmfRecord(quint32 type, QList<quint32> fields) {
  QByteArray b;
  Put(b, type, 4);
  Put(b, quint32(8 + 4 * fields.size()), 4);
  for (quint32 v : fields) Put(b, v, 4);
  return b;
}

}  // namespace fixtures
