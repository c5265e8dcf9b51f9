// Picture values and picture files: what 絵, the turtle's shape, menu icons and
// image lists load from a picture text, and what 保存 writes of a
// window's or picture box's drawing.
#pragma once
#include <QImage>
#include <QString>

#include "window/picture.h"

namespace kiv {

class KivObject;

// The picture a picture text names: the Picture of an object of that name
// (isObject becomes true; otherwise it keeps the caller's value), or a file
// with an optional icon index and 「大」/「小」. Failures show their message
// and give the empty picture; the empty text gives it silently.
KivPicture LoadPictureSpec(QString& spec, bool& isObject);

// An icon image: ARGB, every masked (alpha 0) pixel black.
QImage AsIconImage(const QImage& icon);

// An icon (masked pixels alpha 0) as a picture of the icon kind.
KivPicture HandleToPicture(const QImage& icon);

// Saves what the window or picture box shows: PNG or JPEG by the extension,
// a Windows bitmap for any other. An empty path asks with the save dialog and
// receives the chosen name. Reports nothing: a failing step ends it.
void SavePictureFile(KivObject* target, QString& path);

// --- icons out of files (.ico, .cur and Windows executables)

struct FileIcons {
  QImage Large;  // 32 × 32
  QImage Small;  // 16 × 16
};
enum class IconLookup { Found, NoIcon, FileMissing };

// The index-th icon of a file in its two sizes, each from the frame nearest in
// size, scaled when it is not exact. A negative index names an icon resource
// by its id. The engine's own executable gives the built-in icon;
// 「shell32.dll」 3 and 4 the closed and open folder.
IconLookup ExtractFileIcons(const QString& path, int index, FileIcons& icons);

// --- the pictures of objects

// What the object shows (its drawing over its picture) for a window or a
// picture box; a null image for any other object.
QImage ObjectImage(KivObject* obj);
// The object's Picture member; the empty picture when it has none.
KivPicture ObjectPicture(KivObject* obj);

// The JPEG options the system settings write; quality 0 means 50.
struct PictureFileState {
  int JpegQuality = 0;
  bool JpegProgressive = false;
};
PictureFileState& PictureFiles();

// Decodes picture bytes by their content (BMP, JPEG, GIF, PNG, ICO, CUR, WMF,
// EMF); a null image when they are none of these or cannot be decoded.
QImage DecodePictureBytes(const QByteArray& bytes, PictureKind* kind = nullptr);
// The encoded bytes for a path's extension (PNG, JPEG, else BMP).
QByteArray EncodePicture(const QImage& image, const QString& ext, int jpegQuality, bool progressive);

}  // namespace kiv
