/*
 * Wraps an image with the next engine-wide id; a null image uses up none.
 */
#include "window/picture.h"

#include "engine/engine.h"

namespace kiv {

KivPicture MakePicture(const QImage& image, PictureKind kind) {
  if (image.isNull()) return KivPicture();
  return KivPicture{image, kind, ++KIV().NextObjectId};
}

}  // namespace kiv
