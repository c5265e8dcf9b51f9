#include "window/shape.h"

#include "window/canvas.h"
#include "window/kivwindow.h"

namespace kiv {

QRegion ShapeOfPicture(const QImage& picture) {
  QRegion region;
  if (picture.isNull()) return region;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb clear = rgb.pixel(0, 0) & 0xFFFFFF;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    int x = 0;
    while (x < rgb.width()) {
      while (x < rgb.width() && (line[x] & 0xFFFFFF) == clear) ++x;
      const int start = x;
      while (x < rgb.width() && (line[x] & 0xFFFFFF) != clear) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

// The scan covers what the canvas shows, never beyond its picture.
bool SetWindowShape(KivWindow* window) {
  KivCanvas* canvas = window->Canvas();
  const QImage& surface = canvas->Surface();
  if (surface.isNull() || canvas->width() <= 0 || canvas->height() <= 0) return false;
  const QImage shown = surface.copy(0, 0, qMin(surface.width(), canvas->width()), qMin(surface.height(), canvas->height()));
  QRegion region = ShapeOfPicture(shown).translated(canvas->pos());
  // Qt takes an empty mask for none: a region beside the window keeps nothing of it
  if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
  window->setMask(region);
  return true;
}

}  // namespace kiv
