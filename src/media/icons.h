// Icons made from bitmaps and pictures, for menu pictures, glyphs and the
// turtle's frames. An icon is an ARGB image whose masked pixels are alpha 0
// and black; every routine returns a new image and never changes its input.
#pragma once
#include <QImage>
#include <QSize>

#include "media/pictures.h"

namespace kiv {

// Mask modes: 0 every pixel of the colour, 1 of the top-left pixel's colour,
// 2 and 3 the same but only regions touching the border; others none.
QImage BitmapToIcon(const QImage& bitmap, qint32 maskColour, int maskMode);
// Bitmaps through BitmapToIcon, icons copied; metafiles and none give none.
QImage PictureToIcon(const KivPicture& picture, qint32 maskColour, int maskMode);
// v = (B + 6G + 3R) / 10, halves to even, in every channel; the mask kept.
QImage MakeGreyIcon(const QImage& icon);
// Opaque pixels take the inverse colour; masked ones stay masked.
QImage MakeInvertedIcon(const QImage& icon);
QSize GetIconSize(const QImage& icon);

// The colour and mode menu pictures become icons with.
struct IconMaskState {
  qint32 IconMaskColor = qint32(0x80000004u);  // the menu-bar system colour
  int IconMaskMode = 0;
};
// Sets both; returns the colour before.
qint32 SetIconMaskColor(qint32 colour, int mode);

// A language colour as RGB: system colours (top bit set) through the palette.
QRgb TranslateColor(qint32 colour);

}  // namespace kiv
