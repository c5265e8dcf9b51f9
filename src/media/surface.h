// The places the turtle and the drawing commands paint on: a window's canvas
// or a picture box, each a persistent picture with its pen position and
// drawing attributes. Painters on it never antialias, so pixels fall where
// the program's numbers put them.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>

class QWidget;

namespace kiv {

class KivObject;
class PrinterPage;
struct DrawingAttributes;

struct DrawSurface {
  QWidget* Widget = nullptr;  // the canvas of a window, or the picture box
  QImage* Image = nullptr;
  DrawingAttributes* Attrs = nullptr;
  KivObject* Object = nullptr;  // the window, the picture box or the printer
  PrinterPage* Page = nullptr;  // set when it is the printer's page

  double PenX() const;
  double PenY() const;
  void SetPen(double x, double y) const;
  // the drawing width (太さ) of the canvas's object; 1 when never set
  int DrawWidth() const;
  void Refresh() const;
  // Shows again only the part of the picture that changed (its pixels); a
  // step that draws a small figure leaves the rest of the canvas and its
  // controls unpainted.
  void Refresh(const QRect& changed) const;
  // The pixels a figure drawn with the canvas's pen may reach: its box
  // widened by the pen's width (wide pens, caps and mitred corners) on every side.
  QRect PenBounds(const QRect& figure) const;
  // the same for a line from a to b
  QRect PenBounds(const QPoint& a, const QPoint& b) const;
  // the part of the picture the object shows (the picture may be larger)
  QRect Visible() const;
  QImage Drawing() const { return Image->copy(Visible()); }
};

// The surface of a canvas widget or of an object (a window gives its canvas);
// false for anything else.
bool SurfaceOfWidget(QWidget* w, DrawSurface& s);
bool SurfaceOfObject(KivObject* obj, DrawSurface& s);
// The turtle's canvas; a failing step when there is none.
DrawSurface CanvasSurface();

// A painter on the surface's picture with the pen of the canvas (colour,
// width, style, draw mode) and the given brush colour.
void BeginPainter(QPainter& p, const DrawSurface& s, const QColor& pen, const QColor& fill);

// Runs `draw` on the surface with the canvas's pen and the given brush
// colour; on the printer's page in the printer's units, onto the page itself.
void PaintOn(const DrawSurface& s, const QColor& pen, const QColor& fill, const std::function<void(QPainter&)>& draw);

QColor PenQColor();

// The object a picture command names (its message when not quiet and missing).
KivObject* PictureObjectNamed(const QString& text, bool quiet);

// The object's current drawing becomes its loaded picture (Picture = Image).
void PictureFromDrawing(KivObject* obj);
// The surface of an object, or a failing step when it has none.
DrawSurface SurfaceOrFail(KivObject* obj);

// The device pixel a pen position falls on.
QPoint DevicePoint(double x, double y);

}  // namespace kiv
