/*
 * Carries out the image copy statement. CmdCopyImage reads the raster operation and the two
 * places, then picks the route by the source's name: a grab of the window or screen, the
 * clipboard, or an object. Grabs and drawn objects meet in CopyInto, which paints on a printer
 * page or hands over to RasterBlit, where the picture is scaled and combined with the target's
 * bits. Sizes left out of the statement must be filled in before that point, because CopyInto
 * takes both rectangles as final.
 */
#include "media/imagecopy.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/drawing.h"
#include "media/pictures.h"
#include "media/printerpage.h"
#include "media/surface.h"
#include "objects/lookup.h"
#include "window/eventstate.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

constexpr quint32 kSourceCopy = 0xCC0020;

// 「名前」 or 「名前のx,y」 or 「名前のx,yからw,h」
struct CopyPlace {
  KivObject* Object = nullptr;
  QString Name;
  QRect Rect;
  // HasSize tells a written size from the zeros the rectangle starts with; Rectangles replaces a
  // size that was not written.
  bool HasCorner = false, HasSize = false;
};

CopyPlace ReadPlace(const QString& text) {
  CopyPlace place;
  QString whole = Trim(text), rect;
  place.Object = SplitObjSetting(whole, place.Name, rect, false);
  // With neither an object nor a name split off, the whole text becomes the name, so that
  // CmdCopyImage can still compare it with words such as 画面.
  if (!place.Object && place.Name.isEmpty()) place.Name = whole;
  place.Name = Trim(place.Name);
  rect = Trim(rect);
  if (rect.isEmpty()) return place;
  // The position counts from 1, and the word takes two characters. In 「10,20から30,40」 it is 6, so
  // left(5) is the corner 10,20 and mid(7) the size 30,40.
  const qsizetype kara = InStrOutside(rect, u"から", 0);
  qint32 x = 0, y = 0, w = 0, h = 0;
  SplitArgs(kara > 0 ? rect.left(kara - 1) : rect, true, {x, y});
  place.HasCorner = true;
  if (kara > 0) {
    SplitArgs(rect.mid(kara + 1), true, {w, h});
    place.HasSize = true;
  }
  place.Rect = QRect(x, y, w, h);
  return place;
}

QSize ShownSize(KivObject* obj) {
  DrawSurface s;
  if (SurfaceOfObject(obj, s)) return s.Visible().size();
  return obj && obj->Widget() ? obj->Widget()->size() : QSize();
}

// The source rectangle and the target rectangle of the table of forms.
void Rectangles(CopyPlace& src, CopyPlace& dst) {
  // The source must be settled first, because a target without a size takes the source's and is
  // then copied unscaled.
  if (!src.HasSize) src.Rect.setSize(ShownSize(src.Object));
  if (!dst.HasSize) dst.Rect.setSize(src.Rect.size());
}

QImage Stretched(const QImage& src, const QRect& from, const QSize& to) {
  QImage part = src.copy(from);
  // Equal sizes skip the scaling. Otherwise pixels are picked rather than blended, so no colours
  // arise that the source does not have.
  if (part.size() == to) return part.convertToFormat(QImage::Format_RGB32);
  return part.scaled(to, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
}

void CopyInto(KivObject* target, const QImage& image, const QRect& from, const QRect& to, quint32 op, bool refresh) {
  DrawSurface s;
  if (!SurfaceOfObject(target, s)) return;
  // the printer is given the picture painted, whatever the raster operation
  if (s.Page) {
    s.Page->PaintPicture(image, from, to);
    return;
  }
  RasterBlit(*s.Image, to, image, from, op);
  if (refresh) s.Refresh();
}

// アクティブウィンドウ and 画面: an AutoSize picture box takes the size first.
void CopyFromScreenImage(const QImage& shot, CopyPlace& src, CopyPlace& dst, quint32 op) {
  qsizetype posOfNo = -1;
  QString name = dst.Name;
  KivObject* target = FindObject(name, false, false, posOfNo);
  if (!target) return;
  if (src.Rect.width() == 0 && src.Rect.height() == 0) src.Rect.setSize(shot.size());
  if (!dst.HasSize) dst.Rect.setSize(src.Rect.size());
  // Done before CopyInto looks up the surface, so the copy meets the box at its new size.
  if (target->property("AutoSize").toBool()) target->Widget()->resize(src.Rect.size());
  if (shot.isNull()) return;  // no screen image on this platform
  CopyInto(target, shot, src.Rect, QRect(dst.Rect.topLeft(), src.Rect.size()), op, true);
}

QImage ActiveWindowImage() {
  QWidget* w = QApplication::activeWindow();
  // No window of this application need be active, for example while another program has the focus.
  if (!w) w = KIV().CurrentWindow.data();
  return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage ScreenImage() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QImage();
  const QImage shot = screen->grabWindow(0).toImage();
  return shot.isNull() ? QImage() : shot.convertToFormat(QImage::Format_RGB32);
}

void CopyObject(CopyPlace& src, CopyPlace& dst, quint32 op) {
  if (dst.Name == u"クリップボード") {
    const QImage image = ObjectImage(src.Object);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
    return;
  }
  Rectangles(src, dst);
  DrawSurface from, to;
  const bool srcDrawn = SurfaceOfObject(src.Object, from), dstDrawn = SurfaceOfObject(dst.Object, to);
  // an image control is given the source's picture whole
  if (dst.Object && !dstDrawn && dst.Object->HasMember("Picture")) {
    dst.Object->setProperty("Picture", QVariant::fromValue(ObjectPicture(src.Object)));
    return;
  }
  // Held as a value of its own, so an object copied onto itself is still read as it was before the
  // write.
  const QImage image = srcDrawn ? from.Image->convertToFormat(QImage::Format_RGB32)
                                : ObjectPicture(src.Object).Image.convertToFormat(QImage::Format_RGB32);
  if (!dstDrawn || image.isNull()) {
    RaiseError(106, IconInformation, QStringLiteral("画像を表示できないオブジェクト"));
    return;  // nothing to copy from or onto
  }
  CopyInto(dst.Object, image, src.Rect, dst.Rect, op, !DrawingLocked());
}

}  // namespace

quint32 RasterOperationOf(const QString& text) {
  const QString t = Trim(text);
  if (t.isEmpty()) return kSourceCopy;
  bool ok = false;
  // 「&HCC0020」 and 「13369376」 give the same value. Text that is no number, or one beyond 32 bits,
  // gives 0, which RasterBlit paints as black.
  const quint32 value = t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive) ? t.mid(2).toUInt(&ok, 16) : t.toUInt(&ok, 10);
  return ok ? value : 0;
}

void RasterBlit(QImage& dst, const QRect& to, const QImage& src, const QRect& from, quint32 operation) {
  // Scaled to the full target before clipping, so a target that hangs over the edge shows part of
  // the picture at the right scale instead of a squeezed whole.
  const QImage part = Stretched(src, from, to.size());
  const quint32 rop = (operation >> 16) & 0xFF;
  const quint32 P = 0xFFFFFF;
  const QRect clip = to.intersected(dst.rect());
  for (int y = clip.top(); y <= clip.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(dst.scanLine(y));
    for (int x = clip.left(); x <= clip.right(); ++x) {
      const QPoint at(x - to.x(), y - to.y());
      if (!part.valid(at)) continue;
      const quint32 S = part.pixel(at) & 0xFFFFFF, D = row[x] & 0xFFFFFF;
      quint32 out = 0;
      // Each set bit of the operation adds the colour bits where P, S and D match its index. P is
      // all ones, so bits 0 to 3 add nothing to the colour. For 0x66, bits 5 (S=0, D=1) and 6
      // (S=1, D=0) count, which makes S xor D; for 0xCC, bits 6 and 7 give S itself.
      for (int i = 0; i < 8; ++i)
        if ((rop >> i) & 1) out |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
      row[x] = 0xFF000000u | (out & 0xFFFFFF);
    }
  }
}

void CmdCopyImage(StatementRecord& rec) {
  const quint32 op = RasterOperationOf(rec.Args.value(0));
  CopyPlace src = ReadPlace(rec.WoArg), dst = ReadPlace(rec.HeArg);
  if (src.Name == u"アクティブウィンドウ") {
    CopyFromScreenImage(ActiveWindowImage(), src, dst, op);
  } else if (src.Name == u"画面") {
    CopyFromScreenImage(ScreenImage(), src, dst, op);
  } else if (src.Name == u"クリップボード") {
    qsizetype posOfNo = -1;
    QString name = dst.Name;
    KivObject* target = FindObject(name, false, false, posOfNo);
    // A clipboard without a picture gives a null image, and the target then keeps what it shows.
    const QImage image = QGuiApplication::clipboard()->image();
    if (target && !image.isNull() && target->HasMember("Picture"))
      target->setProperty("Picture", QVariant::fromValue(MakePicture(image, PictureKind::Bitmap)));
  } else {
    CopyObject(src, dst, op);
  }
}

}  // namespace kiv
