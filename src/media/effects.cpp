/*
 * Changes pictures in place, pixel by pixel. Effects that need one pixel at a time pass a colour
 * function to EachPixel, those that need neighbours pass a kernel to Convolve, and both limit
 * themselves to the area Within returns. Rotate, Blend and Gradient take no region and cover the
 * whole picture. Several loops write scan lines directly as QRgb, so the image must have 32-bit
 * pixels.
 */
#include "media/effects.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace kiv::EffectEngine {

namespace {

// A region that lies wholly outside the picture gives an empty intersection, so the callers' loops
// do not run and nothing changes.
QRect Within(const QImage& image, const QRect& region) {
  return region.isEmpty() ? image.rect() : region.normalized().intersected(image.rect());
}

// Rounds to the nearest whole number before limiting: 254.5 gives 255 and −3.2 gives 0.
int Clamp(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// BT.601 luma: pure red gives 76
int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c) + 500) / 1000; }

template <class F> void EachPixel(QImage& image, const QRect& region, F&& f) {
  const QRect r = Within(image, region);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The alpha byte is forced to opaque, whatever the colour function returned in it.
    for (int x = r.left(); x <= r.right(); ++x) row[x] = f(row[x]) | 0xFF000000u;
  }
}

// A 3 × 3 kernel over a copy, the edge pixels repeated beyond the picture.
void Convolve(QImage& image, const QRect& region, const int (&k)[9], int divisor, int offset) {
  // Neighbours are read from the untouched copy; read from the image itself, the pixels above and
  // to the left would already be changed.
  const QImage src = image.copy();
  const QRect r = Within(image, region);
  const int w = image.width(), h = image.height();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      int sr = 0, sg = 0, sb = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          // The copy is the whole picture, so pixels on the region's border still see their
          // neighbours outside it.
          const QRgb c = src.pixel(std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
          // The kernel is stored row by row: the upper-left neighbour uses k[0], the pixel itself
          // k[4] and the lower-right one k[8].
          const int f = k[(j + 1) * 3 + i + 1];
          sr += f * qRed(c);
          sg += f * qGreen(c);
          sb += f * qBlue(c);
        }
      row[x] = qRgb(Clamp(double(sr) / divisor + offset), Clamp(double(sg) / divisor + offset),
                    Clamp(double(sb) / divisor + offset));
    }
  }
}

}  // namespace

void Grey(QImage& image, const QRect& region) {
  EachPixel(image, region, [](QRgb c) {
    const int y = Luma(c);
    return qRgb(y, y, y);
  });
}

// the luma, warmed: red up 40, green up 20, blue down 20
void Sepia(QImage& image, const QRect& region) {
  EachPixel(image, region, [](QRgb c) {
    const int y = Luma(c);
    // Each channel is limited only on the side it can overrun: luma 230 gives 255, 250, 210.
    return qRgb(std::min(255, y + 40), std::min(255, y + 20), std::max(0, y - 20));
  });
}

// n × n blocks from the region's top-left corner, each its average colour
void Mosaic(QImage& image, int block, const QRect& region) {
  // A block of 1 would change nothing, and one of 0 would never advance the loops below.
  if (block < 2) return;
  const QRect r = Within(image, region);
  for (int by = r.top(); by <= r.bottom(); by += block)
    for (int bx = r.left(); bx <= r.right(); bx += block) {
      // Blocks at the right and bottom are cut to the region and averaged over the pixels they
      // really have: with block 4 in a region 10 wide, the last column of blocks is 2 wide.
      const QRect cell = QRect(bx, by, block, block).intersected(r);
      long sr = 0, sg = 0, sb = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QRgb c = image.pixel(x, y);
          sr += qRed(c);
          sg += qGreen(c);
          sb += qBlue(c);
        }
      const long n = long(cell.width()) * cell.height();
      // Adding n / 2 rounds the average to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      const QRgb avg = qRgb(int((sr + n / 2) / n), int((sg + n / 2) / n), int((sb + n / 2) / n));
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) image.setPixel(x, y, avg);
    }
}

// (c − 128)·(100 + level)/100 + 128
void Contrast(QImage& image, int level, const QRect& region) {
  // Level 0 leaves colours alone, 50 moves 200 to 72 · 1.5 + 128 = 236, and −100 turns everything
  // into grey 128.
  const double f = (100.0 + level) / 100.0;
  EachPixel(image, region, [f](QRgb c) {
    return qRgb(Clamp((qRed(c) - 128) * f + 128), Clamp((qGreen(c) - 128) * f + 128),
                Clamp((qBlue(c) - 128) * f + 128));
  });
}

void Blur(QImage& image, const QRect& region) {
  // Nine equal weights divided by 9: the plain average of the pixel and its neighbours.
  static const int k[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  Convolve(image, region, k, 9, 0);
}

void Sharpen(QImage& image, const QRect& region) {
  // The weights add up to 1, so areas of one colour stay as they are and only differences grow.
  static const int k[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
  Convolve(image, region, k, 1, 0);
}

// the lower-right neighbour less the upper-left one, on grey 128
void Emboss(QImage& image, const QRect& region) {
  // The weights add up to 0, so flat areas become exactly the offset, 128. Grey runs afterwards
  // because each channel was embossed separately and may have left a tint.
  static const int k[9] = {-1, 0, 0, 0, 0, 0, 0, 0, 1};
  Convolve(image, region, k, 1, 128);
  Grey(image, region);
}

// each channel above 127 inverted
void Solarize(QImage& image, const QRect& region) {
  // 127 stays, 128 becomes 127 and 200 becomes 55, so bright tones fold back without a jump.
  auto s = [](int v) { return v > 127 ? 255 - v : v; };
  EachPixel(image, region, [&](QRgb c) { return qRgb(s(qRed(c)), s(qGreen(c)), s(qBlue(c))); });
}

void Invert(QImage& image, const QRect& region) {
  // The complement clears the alpha of an opaque pixel too; EachPixel sets it again.
  EachPixel(image, region, [](QRgb c) { return ~c; });
}

void Rotate(QImage& image, float degrees, const QColor& back) {
  // Goes over the destination and looks up where each pixel came from, so no holes appear. The
  // picture keeps its size, and parts turned past its edges are lost.
  const QImage src = image.copy();
  const double a = -degrees * M_PI / 180.0;  // y points down: counter-clockwise on the screen
  const double ca = std::cos(a), sa = std::sin(a);
  // The centre is measured between pixel centres: 2 for a width of 5, 1.5 for 4. Turning 5 × 5
  // pixels by 90 degrees, the top middle (2,0) is taken from the right middle (4,2).
  const double cx = (image.width() - 1) / 2.0, cy = (image.height() - 1) / 2.0;
  const QRgb fill = back.rgb();
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // the source pixel that lands here, nearest neighbour
      const double dx = x - cx, dy = y - cy;
      const int sx = int(std::lround(cx + dx * ca + dy * sa));
      const int sy = int(std::lround(cy - dx * sa + dy * ca));
      row[x] = src.valid(sx, sy) ? src.pixel(sx, sy) : fill;
    }
  }
}

void Blend(QImage& target, const QImage& base, const QImage& over, int level) {
  const double t = std::clamp(level, 0, 100) / 100.0;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) {
      // Where the base does not reach, the target's own pixel stands in for it; where the upper
      // picture does not reach, the base shows unmixed. At level 25, channels 100 and 200 give
      // 125.
      const QRgb b = base.valid(x, y) ? base.pixel(x, y) : target.pixel(x, y);
      const QRgb o = over.valid(x, y) ? over.pixel(x, y) : b;
      target.setPixel(x, y, qRgb(Clamp(qRed(b) * (1 - t) + qRed(o) * t), Clamp(qGreen(b) * (1 - t) + qGreen(o) * t),
                                 Clamp(qBlue(b) * (1 - t) + qBlue(o) * t)));
    }
}

void Gradient(QImage& image, const QColor& first, const QColor& second, int direction) {
  const int w = image.width(), h = image.height();
  // The span is the distance from the first pixel to the last, so both end colours are met
  // exactly. On the diagonal x + y runs from 0 to w + h − 2. A span of 0, a single pixel, takes
  // the first colour.
  const double span = direction == 1 ? w - 1 : direction == 2 ? w + h - 2 : h - 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double pos = direction == 1 ? x : direction == 2 ? x + y : y;
      const double t = span > 0 ? pos / span : 0;
      image.setPixel(x, y, qRgb(Clamp(first.red() + (second.red() - first.red()) * t),
                                Clamp(first.green() + (second.green() - first.green()) * t),
                                Clamp(first.blue() + (second.blue() - first.blue()) * t)));
    }
}

}  // namespace kiv::EffectEngine
