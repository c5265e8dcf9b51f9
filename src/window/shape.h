// A window cut to the outline of what it shows: every pixel of the top-left
// pixel's colour becomes transparent, and clicks there reach what lies behind.
#pragma once
#include <QImage>
#include <QRegion>

namespace kiv {

class KivWindow;

// The opaque part of the picture: one rectangle a pixel high for each run of
// pixels whose red, green and blue differ from the top-left pixel's.
QRegion ShapeOfPicture(const QImage& picture);
// Gives the window the shape of its client area's picture; false when the
// picture is empty (the window is left as it was).
bool SetWindowShape(KivWindow* window);

}  // namespace kiv
