/*
 * Turns a picture text into a picture value, and a drawing into the bytes of a picture file.
 * Loading tries the text as an object name first, then splits it into path, index and size word
 * and lets the extension choose between icon extraction, a strict PNG reader and a decoder that
 * goes by content. Saving runs the other way: the shown part of an object's surface is copied,
 * encoded by extension and written in one step. The JPEG options live in one shared state, which
 * saving both reads and fills in.
 */
#include "media/pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "engine/errors.h"
#include "engine/protection.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "media/metafiles.h"
#include "objects/comdlg.h"
#include "objects/lookup.h"
#include "platform/textfile.h"
#include "window/canvas.h"
#include "window/kivwindow.h"
#include "window/widgets.h"

namespace kiv {
namespace {

const char16_t kUnreadable[] = u"この形式の画像は読み込めません。";
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The length is tested first, so a short or empty buffer is never read past its end. The count n
// is passed in because the icon signatures contain zero bytes, which would end a C string early.
bool StartsWith(const QByteArray& b, const char* magic, qsizetype n) {
  return b.size() >= n && std::memcmp(b.constData(), magic, size_t(n)) == 0;
}

// The Qt reader for the format the bytes hold; none for metafiles and the unknown.
const char* RasterFormatOf(const QByteArray& b) {
  if (StartsWith(b, "BM", 2)) return "bmp";
  if (StartsWith(b, "\xFF\xD8\xFF", 3)) return "jpeg";
  if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6)) return "gif";
  if (StartsWith(b, kPngSignature, 8)) return "png";
  // Type 1 is an icon and type 2 a cursor; both have the same layout and go to the same reader.
  if (StartsWith(b, "\0\0\1\0", 4) || StartsWith(b, "\0\0\2\0", 4)) return "ico";
  return nullptr;
}

// The format is given, not guessed, so the reader agrees with what RasterFormatOf found. Pixels
// stay as stored: an orientation noted in a JPEG is not applied. A failed read gives a null image.
QImage ReadRaster(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  return reader.read();
}

struct SpecParts {
  QString path;
  int index = 0;
  QString sizeWord;  // 大, 小 or empty
};

// 「a.ico,2,小」 gives the path a.ico, index 2 and size word 小; 「a.ico」 alone gives index 0 and no
// size word. A third part other than 大 or 小 is dropped while the index is kept.
SpecParts SplitSpec(const QString& spec) {
  QString path, index, size;
  SplitQuoted(spec, u",", {path, index, size});
  SpecParts parts{path, 0, QString()};
  if (index.isEmpty()) return parts;
  // an index that is no number ends the split: 「a.ico,小」 has no size word
  qint16 n = 0;
  if (!IsNumeric(index) || !ToInt16(index.toDouble(), n)) return parts;
  parts.index = n;
  if (size == u"大" || size == u"小") parts.sizeWord = size;
  return parts;
}

void FileNotFound(const QString& path) { RaiseError(201, IconStop, path); }

// Only 小 selects the small icon; 大 and no size word both give the large one. A missing file raises
// 201, but a file without such an icon gives the empty picture with no message.
KivPicture LoadIcon(const SpecParts& parts) {
  FileIcons icons;
  switch (ExtractFileIcons(parts.path, parts.index, icons)) {
    case IconLookup::FileMissing: FileNotFound(parts.path); return KivPicture();
    case IconLookup::NoIcon: return KivPicture();
    case IconLookup::Found: break;
  }
  return HandleToPicture(parts.sizeWord == u"小" ? icons.Small : icons.Large);
}

KivPicture LoadPng(const QString& path) {
  const QString fs = ToFsPath(path);
  if (!IsFileSystemName(path) || !QFileInfo::exists(fs)) {
    FileNotFound(path);
    return KivPicture();
  }
  const QByteArray bytes = ReadFileBytes(fs, nullptr);
  // a .png without the signature is not ours to read: nothing, silently
  if (!StartsWith(bytes, kPngSignature, 8)) return KivPicture();
  // The signature matched, so a null image here means the rest of the data could not be decoded,
  // and that is reported as 502.
  const QImage image = ReadRaster(bytes, "png");
  if (image.isNull()) RaiseError(502, IconStop, QStringLiteral("1:"));
  return MakePicture(image, PictureKind::Bitmap);
}

// ok starts false and only the read can set it, so an invalid name, a folder and a failed read all
// end in the same 201. Bytes that were read but not understood raise 999 instead.
KivPicture LoadPictureFile(const QString& path) {
  const QString fs = ToFsPath(path);
  bool ok = false;
  const QByteArray bytes = IsFileSystemName(path) && QFileInfo(fs).isFile() ? ReadFileBytes(fs, &ok) : QByteArray();
  if (!ok) {
    FileNotFound(path);
    return KivPicture();
  }
  PictureKind kind = PictureKind::None;
  const QImage image = DecodePictureBytes(bytes, &kind);
  if (image.isNull()) {
    RaiseError(999, IconExclamation, QString::fromUtf16(kUnreadable));
    return KivPicture();
  }
  return MakePicture(image, kind);
}

}  // namespace

// A pixel such as 0x00FFFFFF becomes 0, while partly transparent pixels keep their colour. The
// conversion to ARGB32 is what lets each row be treated as an array of QRgb, and writing through
// scanLine detaches the copy, so the caller's image is untouched.
QImage AsIconImage(const QImage& icon) {
  QImage out = icon.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (qAlpha(line[x]) == 0) line[x] = 0;
  }
  return out;
}

PictureFileState& PictureFiles() { return KIV_SUBSYSTEM_STATE(PictureFileState); }

KivPicture HandleToPicture(const QImage& icon) {
  if (icon.isNull()) return KivPicture();
  return MakePicture(AsIconImage(icon), PictureKind::Icon);
}

// Content without a known raster signature is tried as a metafile, so RenderMetafile has the last
// word on unknown data. The kind is None exactly when the image is null, so a caller may test
// either.
QImage DecodePictureBytes(const QByteArray& bytes, PictureKind* kind) {
  PictureKind k = PictureKind::Bitmap;
  QImage image;
  if (const char* format = RasterFormatOf(bytes)) {
    image = ReadRaster(bytes, format);
    if (qstrcmp(format, "ico") == 0) {
      k = PictureKind::Icon;
      if (!image.isNull()) image = AsIconImage(image);
    }
  } else {
    image = RenderMetafile(bytes);
    k = PictureKind::Metafile;
  }
  if (kind) *kind = image.isNull() ? PictureKind::None : k;
  return image;
}

KivPicture LoadPictureSpec(QString& spec, bool& isObject) {
  if (spec.isEmpty()) return KivPicture();
  // The lookup works on a copy, so the caller's text stays as it was whatever FindObject does to
  // its argument.
  QString name = spec;
  qsizetype posOfNo = -1;
  if (KivObject* obj = FindObject(name, true, false, posOfNo)) {
    isObject = true;
    return ObjectPicture(obj);
  }
  const SpecParts parts = SplitSpec(spec);
  if (parts.path == u"0") {
    RaiseError(204, IconExclamation, QString());
    return KivPicture();
  }
  // a file left out names the system's icons: 「,4,小」 is the open folder
  if (parts.path.isEmpty() && (parts.index == 3 || parts.index == 4))
    return LoadIcon(SpecParts{QStringLiteral("shell32.dll"), parts.index, parts.sizeWord});
  // The order matters for .ico files: with a size word they go through icon extraction, without
  // one they are decoded as a plain picture file and the index plays no part.
  const QString ext = ExtensionOf(parts.path);
  if (ext == u"png") return LoadPng(parts.path);
  if (ext == u"exe" || ext == u"dll" || ext == u"cpl") return LoadIcon(parts);
  if (ext == u"ico" && !parts.sizeWord.isEmpty()) return LoadIcon(parts);
  return LoadPictureFile(parts.path);
}

// An extension other than png, jpg or jpeg is written as a bitmap. Everything but PNG is converted
// to RGB32 first, which drops the alpha channel. A failed write returns an empty array instead of
// the part already in the buffer.
QByteArray EncodePicture(const QImage& image, const QString& ext, int jpegQuality, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool png = ext == u"png", jpeg = ext == u"jpg" || ext == u"jpeg";
  QImageWriter writer(&buffer, png ? "png" : jpeg ? "jpeg" : "bmp");
  if (jpeg) {
    writer.setQuality(jpegQuality);
    writer.setProgressiveScanWrite(progressive);
  }
  if (!writer.write(png ? image : image.convertToFormat(QImage::Format_RGB32))) return QByteArray();
  return bytes;
}

// An empty path asks first; the dialog's filter is the program's again after it.
static bool AskSavePath(QString& path) {
  auto& dlg = NarComdlg();
  const QString filter = dlg.Filter;
  dlg.Filter = QStringLiteral(
      "ビットマップ (*.bmp)|*.bmp|PNG 形式 (*.png)|*.png|JPEG 形式 (*.jpg)|*.jpg;*.jpeg|すべてのファイル|*.*|");
  dlg.Flags |= 2;  // ask before replacing a file; stays set
  dlg.ShowSave(QString(), QString());
  // Put back before Cancel is tested, so a cancelled dialog restores the filter too.
  dlg.Filter = filter;
  if (dlg.Cancel) return false;
  path = dlg.FileName;
  return true;
}

void SavePictureFile(KivObject* target, QString& path) {
  if (!target) return;
  if (path.isEmpty() && !AskSavePath(path)) return;
  const QString ext = ExtensionOf(path);
  PictureFileState& state = PictureFiles();
  const bool jpeg = ext == u"jpg" || ext == u"jpeg";
  // procedures that draw may still be pending
  if (ext == u"png" || jpeg) QCoreApplication::processEvents();
  // The default is stored in the shared state, so after the first JPEG save the quality reads 50,
  // not 0.
  if (jpeg && state.JpegQuality == 0) state.JpegQuality = 50;
  // Taken after the pending events have run, so what they drew is in the saved image.
  const QImage image = ObjectImage(target);
  if (image.isNull()) return;
  // a bitmap save makes what the object shows its picture
  if (!jpeg && ext != u"png" && target->HasMember("Picture"))
    target->setProperty("Picture", QVariant::fromValue(MakePicture(image, PictureKind::Bitmap)));
  const QByteArray bytes = EncodePicture(image, ext, state.JpegQuality, state.JpegProgressive);
  // Permission is asked last, once there are bytes to write and a valid name to write them to. Any
  // of the three tests ends the save without a message and before the file is touched.
  if (bytes.isEmpty() || !IsFileSystemName(path) || !CheckPermission(PermFileWrite, path)) return;
  WriteFileAtomic(ToFsPath(path), bytes);
}

// The surface may be larger than what is shown, so only the rectangle of the visible size is
// copied. Where the surface is smaller, QImage::copy fills the rest with zero pixels.
QImage ObjectImage(KivObject* obj) {
  if (!obj) return QImage();
  if (KivWindow* w = obj->AsWindow()) {
    KivCanvas* canvas = w->Canvas();
    return canvas->Surface().copy(QRect(QPoint(0, 0), canvas->size()));
  }
  if (auto* box = qobject_cast<KivPictureBox*>(obj->Widget()))
    return box->Surface().copy(QRect(QPoint(0, 0), box->contentsRect().size()));
  return QImage();
}

KivPicture ObjectPicture(KivObject* obj) {
  if (!obj || !obj->HasMember("Picture")) return KivPicture();
  return obj->property("Picture").value<KivPicture>();
}

}  // namespace kiv
