#include "media/metafiles.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/metafilemodule.h"
#include "platform/modules.h"

namespace kiv {
namespace {

constexpr int kMaxSide = 8192;  // a corrupt header must not ask for gigabytes

quint32 Le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 Le16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
void Set32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void Set16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Add32(QByteArray& b, quint32 v) {
  char raw[4];
  qToLittleEndian(v, raw);
  b.append(raw, 4);
}
void Add16(QByteArray& b, quint16 v) {
  char raw[2];
  qToLittleEndian(v, raw);
  b.append(raw, 2);
}

// --- EMF: the header record's fields by their byte offsets
constexpr qsizetype kEmfBounds = 8, kEmfFrame = 24, kEmfBytes = 48, kEmfRecords = 52;
constexpr qsizetype kEmfDevice = 72, kEmfMillimetres = 80;
constexpr quint32 kEmrEof = 14, kEmrSelectObject = 37, kEmrComment = 70, kEmfPlusMark = 0x2B464D45;  // "EMF+"
constexpr quint32 kWhiteBrush = 0x80000000, kBlackPen = 0x80000007;  // stock objects

// The header's frame is in hundredths of a millimetre.
QSize EmfSize(const QByteArray& b) {
  const auto left = qint32(Le32(b, kEmfFrame)), top = qint32(Le32(b, kEmfFrame + 4));
  const auto right = qint32(Le32(b, kEmfFrame + 8)), bottom = qint32(Le32(b, kEmfFrame + 12));
  const double w = (double(right) - left) * 96 / 2540, h = (double(bottom) - top) * 96 / 2540;
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return QSize();
  return QSize(qRound(w), qRound(h));
}

// Hundredths of a millimetre in the reference device's pixels (96 per inch
// when the header names no device).
double EmfDevicePixels(const QByteArray& b, qint32 v, int axis) {
  const auto pixels = qint32(Le32(b, kEmfDevice + 4 * axis)), mm = qint32(Le32(b, kEmfMillimetres + 4 * axis));
  if (pixels > 0 && mm > 0) return double(v) * pixels / (mm * 100.0);
  return double(v) * 96 / 2540;
}

// A field of the header's size: a frame far out, measured on a tiny device,
// is held at the ends of the range.
qint32 RoundedInt32(double v) {
  return qint32(std::lround(std::clamp(v, double(std::numeric_limits<qint32>::min()),
                                       double(std::numeric_limits<qint32>::max()))));
}

// The EMF as the platform plays it into the picture: its frame, not the
// bounds of what it draws, fills the picture, and drawing starts with the
// white brush and the black pen selected. The two selections follow the
// header (and an EMF+ header that must stay right behind it).
QByteArray PlayableEmf(QByteArray b) {
  for (int i = 0; i < 4; ++i)
    Set32(b, kEmfBounds + 4 * i, quint32(RoundedInt32(EmfDevicePixels(b, qint32(Le32(b, kEmfFrame + 4 * i)), i % 2))));
  qsizetype at = Le32(b, 4);
  if (at < 88 || at > b.size() || at % 4) return b;
  if (at + 16 <= b.size() && Le32(b, at) == kEmrComment && Le32(b, at + 12) == kEmfPlusMark) {
    const quint32 size = Le32(b, at + 4);
    if (size >= 16 && size % 4 == 0 && size <= quint32(b.size() - at)) at += size;
  }
  QByteArray defaults;
  for (quint32 object : {kWhiteBrush, kBlackPen}) {
    Add32(defaults, kEmrSelectObject);
    Add32(defaults, 12);
    Add32(defaults, object);
  }
  b.insert(at, defaults);
  Set32(b, kEmfBytes, Le32(b, kEmfBytes) + quint32(defaults.size()));
  Set32(b, kEmfRecords, Le32(b, kEmfRecords) + 2);
  return b;
}

// --- WMF: a placeable header (22 bytes) may stand before the file's own
constexpr qsizetype kPlaceableSize = 22;
constexpr quint32 kPlaceableMark = 0x9AC6CDD7u;
constexpr quint16 kCreateBrush = 0x02FC, kSelectObject = 0x012D, kDeleteObject = 0x01F0;

void AddWmfRecord(QByteArray& b, quint16 function, std::initializer_list<quint16> params) {
  Add32(b, quint32(3 + params.size()));
  Add16(b, function);
  for (quint16 p : params) Add16(b, p);
}

// The WMF starting from the platform's white brush (its pen is already the
// black one). A file's objects take the lowest free slots, so the brush goes
// to the slot after all the file can use, the slots below being filled and
// freed around it; the file's own objects keep their numbers.
QByteArray PlayableWmf(QByteArray b) {
  const qsizetype head = Le32(b, 0) == kPlaceableMark ? kPlaceableSize : 0;
  if (b.size() < head + 18) return b;
  const qsizetype records = head + 2 * qsizetype(Le16(b, head + 2));
  const quint16 objects = Le16(b, head + 10);
  if (records > b.size() || objects >= 0xFFFF) return b;
  QByteArray defaults;
  for (quint16 i = 0; i < objects; ++i) AddWmfRecord(defaults, kCreateBrush, {1, 0, 0, 0});  // hollow
  AddWmfRecord(defaults, kCreateBrush, {0, 0xFFFF, 0x00FF, 0});  // solid white
  AddWmfRecord(defaults, kSelectObject, {objects});
  for (quint16 i = 0; i < objects; ++i) AddWmfRecord(defaults, kDeleteObject, {i});
  b.insert(records, defaults);
  Set32(b, head + 6, Le32(b, head + 6) + quint32(defaults.size() / 2));
  Set16(b, head + 10, quint16(objects + 1));
  Set32(b, head + 12, qMax<quint32>(Le32(b, head + 12), 7));
  return b;
}

}  // namespace

bool IsWmf(const QByteArray& b) {
  if (b.size() >= 4 && Le32(b, 0) == kPlaceableMark) return true;
  // a plain header: type 1 or 2, header size 9 words
  return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

bool IsEmf(const QByteArray& b) { return b.size() >= 88 && Le32(b, 0) == 1 && Le32(b, 40) == 0x464D4520u; }

namespace {

// Every record up to the end-of-file one lies whole inside the file: the
// players walk the chain by the records' own sizes.
bool EmfRecordsFit(const QByteArray& b) {
  for (qsizetype at = Le32(b, 4); at < b.size();) {
    if (b.size() - at < 8) return false;
    const quint32 type = Le32(b, at), size = Le32(b, at + 4);
    if (size < 8 || size % 4 || size > quint64(b.size() - at)) return false;
    if (type == kEmrEof) return true;
    at += size;
  }
  return true;
}

bool WmfRecordsFit(const QByteArray& b, qsizetype head) {
  for (qsizetype at = head + 2 * qsizetype(Le16(b, head + 2)); at < b.size();) {
    if (b.size() - at < 6) return false;
    const quint64 size = 2 * quint64(Le32(b, at));
    if (size < 6 || size > quint64(b.size() - at)) return false;
    if (Le16(b, at + 4) == 0) return true;  // the end-of-file record
    at += qsizetype(size);
  }
  return true;
}

// The header's own sizes and offsets stay inside the file: the players trust
// them (a description past the end is read, a record size is allocated).
bool EmfHeaderFits(const QByteArray& b) {
  const quint32 size = Le32(b, 4);
  if (size < 88 || size % 4 || size > quint32(b.size())) return false;
  auto fits = [size](quint32 offset, quint64 bytes) { return bytes == 0 || (offset >= 88 && offset + bytes <= size); };
  if (!fits(Le32(b, 64), 2 * quint64(Le32(b, 60)))) return false;   // the description
  if (size >= 100 && !fits(Le32(b, 92), Le32(b, 88))) return false;  // the pixel format
  return EmfRecordsFit(b);
}

bool WmfHeaderFits(const QByteArray& b) {
  const qsizetype head = Le32(b, 0) == kPlaceableMark ? kPlaceableSize : 0;
  if (b.size() < head + 18 || Le16(b, head + 2) != 9) return false;
  // the longest record, in words, is no longer than the file
  return 2 * quint64(Le32(b, head + 12)) <= quint64(b.size() - head) && WmfRecordsFit(b, head);
}

}  // namespace

QImage RenderMetafile(const QByteArray& bytes) {
  const bool emf = IsEmf(bytes);
  if (!emf && !IsWmf(bytes)) return QImage();
  if (emf ? !EmfHeaderFits(bytes) : !WmfHeaderFits(bytes)) return QImage();
  const QSize emfSize = emf ? EmfSize(bytes) : QSize();
  if (emf && emfSize.isEmpty()) return QImage();
  const MetafileModule* m = Module<MetafileModule>("metafile");
  if (!m) return QImage();
  return emf ? m->RenderEmf(PlayableEmf(bytes), emfSize) : m->RenderWmf(PlayableWmf(bytes));
}

}  // namespace kiv
