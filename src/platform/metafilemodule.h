// The metafile module's table (libkivmetafile.so, on libwmf, libemf2svg and
// Qt's SVG renderer). Both give the picture at 96 pixels per inch, a null
// image when it cannot be drawn.
#pragma once
#include <QByteArray>
#include <QImage>

#include "platform/moduleentry.h"

namespace kiv {

struct MetafileModule {
  // a placeable file fills the picture with its header's box
  QImage (*RenderWmf)(const QByteArray& bytes);
  // `size`: the picture's size, from the header's frame
  QImage (*RenderEmf)(const QByteArray& bytes, QSize size);
};

}  // namespace kiv
