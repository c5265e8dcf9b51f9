// Our own picture effects: QImage functions over RGB32 pictures that change
// only the pixels inside the region (the whole picture when it is empty).
// The numbers are ours and are written once, beside each function.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

namespace kiv {

namespace EffectEngine {

void Grey(QImage& image, const QRect& region);
void Sepia(QImage& image, const QRect& region);
void Mosaic(QImage& image, int block, const QRect& region);
void Contrast(QImage& image, int level, const QRect& region);
void Blur(QImage& image, const QRect& region);
void Sharpen(QImage& image, const QRect& region);
void Emboss(QImage& image, const QRect& region);
void Solarize(QImage& image, const QRect& region);
void Invert(QImage& image, const QRect& region);
// Turns the picture about its centre, counter-clockwise; the corners laid bare take the back colour.
void Rotate(QImage& image, float degrees, const QColor& back);
// target := base·(100 − level)/100 + over·level/100, where both pictures reach
void Blend(QImage& target, const QImage& base, const QImage& over, int level);
// direction 1 left to right, 0 top to bottom, 2 from the top-left corner
void Gradient(QImage& image, const QColor& first, const QColor& second, int direction);

}  // namespace EffectEngine

}  // namespace kiv
