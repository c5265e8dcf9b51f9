#include "media/metafiles.h"

#include "modules/metafile.h"
#include "platform/modules.h"

namespace kiv {
namespace {

constexpr int kMaxSide = 8192;  // a corrupt header must not ask for gigabytes

quint32 Le32(const QByteArray& b, qsizetype at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
  return v;
}

// The header's frame is in hundredths of a millimetre.
QSize EmfSize(const QByteArray& b) {
  const auto left = qint32(Le32(b, 24)), top = qint32(Le32(b, 28));
  const auto right = qint32(Le32(b, 32)), bottom = qint32(Le32(b, 36));
  const double w = (double(right) - left) * 96 / 2540, h = (double(bottom) - top) * 96 / 2540;
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return QSize();
  return QSize(qRound(w), qRound(h));
}

}  // namespace

bool IsWmf(const QByteArray& b) {
  if (b.size() >= 4 && Le32(b, 0) == 0x9AC6CDD7u) return true;  // placeable header
  // a plain header: type 1 or 2, header size 9 words
  return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

bool IsEmf(const QByteArray& b) { return b.size() >= 88 && Le32(b, 0) == 1 && Le32(b, 40) == 0x464D4520u; }

QImage RenderMetafile(const QByteArray& bytes) {
  const bool emf = IsEmf(bytes);
  if (!emf && !IsWmf(bytes)) return QImage();
  const QSize emfSize = emf ? EmfSize(bytes) : QSize();
  if (emf && emfSize.isEmpty()) return QImage();
  const MetafileModule* m = Module<MetafileModule>("metafile");
  if (!m) return QImage();
  return emf ? m->RenderEmf(bytes, emfSize) : m->RenderWmf(bytes);
}

}  // namespace kiv
