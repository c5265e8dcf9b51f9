/*
 * Turns bitmaps into icons by comparing pixels with one key colour and clearing those that match,
 * and derives grey and inverted copies of an icon. BitmapToIcon takes the key from the top-left
 * pixel or from TranslateColor, and in modes 2 and 3 asks BorderRegions which matches may be
 * cleared. PictureToIcon sends bitmaps down that path and icons past it. The colour and mode
 * stored by SetIconMaskColor are not read here; the conversions take both as arguments.
 */
#include "media/icons.h"

#include <QApplication>
#include <QPalette>
#include <QVector>

#include "engine/subsystems.h"
#include "window/kivobject.h"

namespace kiv {
namespace {

// The system colours the menus ask for, by their Windows index.
QColor SystemColor(int index) {
  const QPalette pal = QApplication::palette();
  switch (index) {
    case 4: return pal.color(QPalette::Window);          // menu bar
    case 5: return pal.color(QPalette::Base);            // window
    case 7: return pal.color(QPalette::WindowText);      // menu text
    case 8: return pal.color(QPalette::Text);            // window text
    case 13: return pal.color(QPalette::Highlight);      // highlight
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);         // button face
    case 16: return pal.color(QPalette::Dark);           // button shadow
    case 17: return pal.color(QPalette::PlaceholderText);  // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);          // button highlight
    default: return pal.color(QPalette::Window);
  }
}

// Candidates of modes 2 and 3 that a 4-neighbour path joins to the border.
QVector<bool> BorderRegions(const QImage& image, QRgb key) {
  const int w = image.width(), h = image.height();
  QVector<bool> masked(qsizetype(w) * h, false);
  QVector<QPoint> stack;
  // A pixel is marked when it is stacked, not when it is taken off, so none is stacked twice and
  // the loop below ends. The key must have a zero top byte, because alpha is stripped before the
  // comparison.
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const qsizetype i = qsizetype(y) * w + x;
    if (masked[i] || (image.pixel(x, y) & 0xFFFFFF) != key) return;
    masked[i] = true;
    stack.append(QPoint(x, y));
  };
  for (int x = 0; x < w; ++x) {
    push(x, 0);
    push(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    push(0, y);
    push(w - 1, y);
  }
  while (!stack.isEmpty()) {
    const QPoint p = stack.takeLast();
    push(p.x() + 1, p.y());
    push(p.x() - 1, p.y());
    push(p.x(), p.y() + 1);
    push(p.x(), p.y() - 1);
  }
  return masked;
}

}  // namespace

QRgb TranslateColor(qint32 colour) {
  // Negative means the top bit is set, and the low byte is then the index: 0x80000004 gives 4, the
  // Window role. Alpha is cut off so that the result can be compared with stripped pixels.
  if (colour < 0) return SystemColor(colour & 0xFF).rgb() & 0xFFFFFF;
  return ColorOfNumber(colour).rgb() & 0xFFFFFF;
}

QImage BitmapToIcon(const QImage& bitmap, qint32 maskColour, int maskMode) {
  if (bitmap.isNull()) return QImage();
  QImage icon = bitmap.convertToFormat(QImage::Format_ARGB32);
  const int w = icon.width(), h = icon.height();
  if (maskMode < 0 || maskMode > 3) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) icon.setPixel(x, y, icon.pixel(x, y) | 0xFF000000u);
    return icon;
  }
  const QRgb key = (maskMode == 1 || maskMode == 3) ? (icon.pixel(0, 0) & 0xFFFFFF) : TranslateColor(maskColour);
  // Found before the loop below starts clearing, since cleared pixels turn black and could match a
  // black key. In modes 0 and 1 the vector stays empty and is not indexed.
  const QVector<bool> border = maskMode >= 2 ? BorderRegions(icon, key) : QVector<bool>();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const bool candidate = (line[x] & 0xFFFFFF) == key;
      const bool masked = maskMode >= 2 ? border[qsizetype(y) * w + x] : candidate;
      // The bitmap's own alpha is dropped: a half-transparent pixel that is not masked becomes
      // opaque.
      line[x] = masked ? 0 : (line[x] | 0xFF000000u);
    }
  }
  return icon;
}

QImage PictureToIcon(const KivPicture& picture, qint32 maskColour, int maskMode) {
  switch (picture.Kind) {
    case PictureKind::Bitmap: return BitmapToIcon(picture.Image, maskColour, maskMode);
    case PictureKind::Icon: return AsIconImage(picture.Image);
    default: return QImage();
  }
}

QImage MakeGreyIcon(const QImage& icon) {
  if (icon.isNull()) return QImage();
  QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int sum = qBlue(line[x]) + 6 * qGreen(line[x]) + 3 * qRed(line[x]);
      // Pure blue sums to 255, so 25 with remainder 5; 25 is odd and becomes 26. Pure red sums to
      // 765, and the even 76 stays.
      int v = sum / 10;
      if (sum % 10 > 5 || (sum % 10 == 5 && (v & 1))) ++v;  // halves to even
      v = qMin(v, 255);
      line[x] = qAlpha(line[x]) == 0 ? 0 : qRgba(v, v, v, qAlpha(line[x]));
    }
  }
  return grey;
}

QImage MakeInvertedIcon(const QImage& icon) {
  if (icon.isNull()) return QImage();
  QImage inverted = icon.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < inverted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(inverted.scanLine(y));
    // The inversion flips alpha too, so it is cut out and the old alpha put back: 0xFF102030
    // becomes 0xFFEFDFCF.
    for (int x = 0; x < inverted.width(); ++x)
      line[x] = qAlpha(line[x]) == 0 ? 0 : ((~line[x] & 0xFFFFFF) | (line[x] & 0xFF000000u));
  }
  return inverted;
}

QSize GetIconSize(const QImage& icon) { return icon.size(); }

qint32 SetIconMaskColor(qint32 colour, int mode) {
  IconMaskState& s = KIV_SUBSYSTEM_STATE(IconMaskState);
  const qint32 before = s.IconMaskColor;
  s.IconMaskColor = colour;
  s.IconMaskMode = mode;
  return before;
}

}  // namespace kiv
