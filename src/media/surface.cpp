/*
 * Gives drawing code one view of three targets: a window's canvas, a picture box and the printer
 * page. SurfaceOfWidget fills in the widget, image, attributes and owning object, and the lookups
 * by object or current canvas all end there. Page is set for the printer alone, and PaintOn uses
 * it to choose between the page's double drawing and a plain painter on the image. A DrawSurface
 * only borrows its pointers, so it must not outlive the widget it was made from.
 */
#include "media/surface.h"

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "media/pictures.h"
#include "media/printerpage.h"
#include "objects/lookup.h"
#include "window/canvas.h"
#include "window/drawattrs.h"
#include "window/eventstate.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/widgets.h"

namespace kiv {

// TurtleCanvasView is a base beside QWidget, not derived from it, so only a dynamic_cast can cross
// over. The widget must be one of the kinds SurfaceOfWidget accepts, or the cast gives null.
double DrawSurface::PenX() const { return dynamic_cast<TurtleCanvasView*>(Widget)->CurrentX(); }
double DrawSurface::PenY() const { return dynamic_cast<TurtleCanvasView*>(Widget)->CurrentY(); }

void DrawSurface::SetPen(double x, double y) const {
  if (auto* c = qobject_cast<KivCanvas*>(Widget)) c->SetCurrent(x, y);
  else if (auto* b = qobject_cast<KivPictureBox*>(Widget)) b->SetCurrent(x, y);
  else if (Page) Page->SetCurrent(x, y);
}

// A missing property, zero and negative values all give 1, so there is always a pen to draw with.
int DrawSurface::DrawWidth() const {
  const QVariant v = Object ? Object->property("DrawWidth") : QVariant();
  return v.isValid() ? qMax(1, int(RoundHalfEven(v.toDouble()))) : 1;
}

void DrawSurface::Refresh() const { Widget->update(); }

// The picture lies at the widget's top left, one pixel for one; the printer's
// page is never shown, in units of its own.
void DrawSurface::Refresh(const QRect& changed) const {
  if (Page) Widget->update();
  else Widget->update(changed);
}

namespace {

// The box from corner to corner widened by m, within the picture; in 64 bits,
// as a program's numbers may lie anywhere.
QRect WidenedWithin(const QRect& picture, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 m) {
  // In a picture 100 pixels wide, x from 90 to 120 with m = 3 widens to 87 to 123 and is cut to 87
  // to 99.
  const qint64 left = qMax<qint64>(qMin(x1, x2) - m, picture.left());
  const qint64 top = qMax<qint64>(qMin(y1, y2) - m, picture.top());
  const qint64 right = qMin<qint64>(qMax(x1, x2) + m, picture.right());
  const qint64 bottom = qMin<qint64>(qMax(y1, y2) + m, picture.bottom());
  // A box wholly outside the picture gives the empty rectangle. Past this test all four edges lie
  // within the picture, so the casts to int lose nothing.
  if (left > right || top > bottom) return QRect();
  return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

}  // namespace

// A pen spreads about half its width to each side of the line, so the full width plus 2 leaves
// room to spare: width 5 widens the box by 7.
QRect DrawSurface::PenBounds(const QRect& figure) const {
  return WidenedWithin(Image->rect(), figure.left(), figure.top(), figure.right(), figure.bottom(), DrawWidth() + 2);
}

QRect DrawSurface::PenBounds(const QPoint& a, const QPoint& b) const {
  return WidenedWithin(Image->rect(), a.x(), a.y(), b.x(), b.y(), DrawWidth() + 2);
}

// The picture can be larger than the part on view, so the two are intersected. The printer page's
// widget is sized in printer units, not pixels, which is why its image alone decides.
QRect DrawSurface::Visible() const {
  if (Page) return Image->rect();
  QSize shown = Widget->size();
  if (auto* b = qobject_cast<KivPictureBox*>(Widget)) shown = b->contentsRect().size();
  return QRect(QPoint(0, 0), shown).intersected(Image->rect());
}

void PictureFromDrawing(KivObject* obj) {
  if (!obj || !obj->HasMember("Picture")) return;
  obj->setProperty("Picture", QVariant::fromValue(MakePicture(ObjectImage(obj), PictureKind::Bitmap)));
}

// With quiet set, an empty name gives null without a lookup; otherwise even an empty name goes to
// FindObject.
KivObject* PictureObjectNamed(const QString& text, bool quiet) {
  QString name = Trim(text);
  if (name.isEmpty() && quiet) return nullptr;
  qsizetype posOfNo = -1;
  return FindObject(name, quiet, false, posOfNo);
}

// Fail must not return, or the caller would receive a surface without an image.
DrawSurface SurfaceOrFail(KivObject* obj) {
  DrawSurface s;
  if (!SurfaceOfObject(obj, s)) Fail(QStringLiteral("the object has no drawing"));
  return s;
}

bool SurfaceOfWidget(QWidget* w, DrawSurface& s) {
  if (auto* c = qobject_cast<KivCanvas*>(w)) {
    s = DrawSurface{c, &c->Surface(), &c->Attributes(), ObjectOf(c->window())};
    // For a KivWindow its facade takes the place of the object found through the widget.
    if (auto* kw = qobject_cast<KivWindow*>(c->window())) s.Object = kw->Facade();
    return true;
  }
  if (auto* b = qobject_cast<KivPictureBox*>(w)) {
    s = DrawSurface{b, &b->Surface(), &b->Attributes(), ObjectOf(b)};
    return true;
  }
  if (IsPrinterPage(w)) {
    PrinterPage* page = PrinterPage::Instance();  // sized to the page in the current unit
    s = DrawSurface{page, &page->Surface(), &page->Attributes(), Objects().PrinterObject, page};
    return true;
  }
  return false;
}

bool SurfaceOfObject(KivObject* obj, DrawSurface& s) {
  if (!obj) return false;
  // The printer is compared first because its drawing lives in the page widget, which Instance
  // also brings to the current size.
  if (obj == Objects().PrinterObject) return SurfaceOfWidget(PrinterPage::Instance(), s);
  if (KivWindow* w = obj->AsWindow()) return SurfaceOfWidget(w->Canvas(), s);
  return SurfaceOfWidget(obj->Widget(), s);
}

DrawSurface CanvasSurface() {
  DrawSurface s;
  // With no current canvas the pointer is null, which matches none of the kinds and so ends in the
  // failure.
  if (!SurfaceOfWidget(EventState().TurtleCanvas.data(), s)) Fail(QStringLiteral("no canvas to draw on"));
  return s;
}

// The attributes follow begin, since begin resets the painter's state. The painter must be
// inactive on entry, and the caller has to end it before the image goes away.
void BeginPainter(QPainter& p, const DrawSurface& s, const QColor& pen, const QColor& fill) {
  p.begin(s.Image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  ApplyDrawingAttributes(p, *s.Attrs, pen, fill, s.DrawWidth());
}

// On the printer page the callback runs twice, elsewhere once, so it should do nothing but draw.
void PaintOn(const DrawSurface& s, const QColor& pen, const QColor& fill, const std::function<void(QPainter&)>& draw) {
  if (s.Page) {
    s.Page->Paint(pen, fill, s.DrawWidth(), draw);
    return;
  }
  QPainter p;
  BeginPainter(p, s, pen, fill);
  draw(p);
  p.end();
}

QColor PenQColor() { return ColorOfNumber(qint32(Turtle().PenColor)); }

}  // namespace kiv

namespace kiv {
// Rounds to the nearest pixel instead of cutting: 2.6 gives 3 and -2.6 gives -3.
QPoint DevicePoint(double x, double y) { return QPoint(qRound(x), qRound(y)); }
}  // namespace kiv
