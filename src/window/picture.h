// A picture as the language hands it around (絵, icons, image lists): the
// value the windows and controls hold and show.
#pragma once
#include <QImage>
#include <QMetaType>

namespace kiv {

enum class PictureKind { None, Bitmap, Icon, Metafile };

// A picture as the language hands it around: the pixels, what it was made
// from and its handle (a serial number, never reused; 0 for the empty picture).
struct KivPicture {
  QImage Image;
  PictureKind Kind = PictureKind::None;
  quint64 Handle = 0;
  bool IsEmpty() const { return Image.isNull(); }
  int Width() const { return Image.width(); }
  int Height() const { return Image.height(); }
};

// A picture with a new handle; a null image gives the empty picture.
KivPicture MakePicture(const QImage& image, PictureKind kind);

}  // namespace kiv

Q_DECLARE_METATYPE(kiv::KivPicture)
