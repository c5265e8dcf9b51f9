// Windows metafiles drawn into pictures: WMF through libwmf's SVG output, EMF
// through libemf2svg, both rendered with Qt's SVG renderer.
#pragma once
#include <QByteArray>
#include <QImage>

namespace kiv {

// The metafile's picture at its own size (96 pixels per inch), played as the
// platform plays it: into the bounds its header declares (a placeable WMF's
// box, an EMF's frame), from a white brush and a black pen. A null image
// when the bytes are no metafile or cannot be drawn.
QImage RenderMetafile(const QByteArray& bytes);

// True when the bytes start as a WMF (placeable or plain) or an EMF.
bool IsWmf(const QByteArray& bytes);
bool IsEmf(const QByteArray& bytes);

}  // namespace kiv
