// The printer's current page as the turtle's canvas. Figures and text go onto
// the printed page as the printer draws them (so they stay exact at any
// resolution) and into a page picture of bounded size, which the drawing
// commands read back and flood-fill. Positions are in the printer's
// coordinate unit (座標), from the top-left corner of its printable area;
// the pen position and the drawing attributes are the printer's own.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "window/drawattrs.h"
#include "window/eventstate.h"

namespace kiv {

class PrinterPage : public QWidget, public TurtleCanvasView {
  Q_OBJECT
 public:
  // The one page widget, never shown; its size is the page in the printer's units.
  static PrinterPage* Instance();

  // The page picture, made blank when the page has none yet.
  QImage& Surface();
  DrawingAttributes& Attributes();

  // Runs `draw` (in the printer's units) on the printed page and on the page
  // picture, with the printer's pen in `pen` at `width` printer pixels.
  void Paint(const QColor& pen, const QColor& fill, int width, const std::function<void(QPainter&)>& draw);
  // Lines of text from (x, y) in the printer's font; each further line starts
  // at the left edge. Gives where the pen ends, just after the last character.
  QPointF WriteLines(const QStringList& lines, double x, double y, const QColor& colour);
  // Fills the area around (x, y) that has that point's colour.
  void Fill(double x, double y, const QBrush& brush);
  // The part `from` (its pixels) of a picture painted into `to` (printer units).
  void PaintPicture(const QImage& image, const QRect& from, const QRect& to);

  // TurtleCanvasView
  qint32 Point(int x, int y) override;
  QString DisplayName() const override { return QStringLiteral("プリンタ"); }
  bool SpriteVisible() const override { return false; }
  void SetSpriteVisible(bool) override {}

 private:
  PrinterPage();
  // Printer units to page-picture pixels and to the printer's device pixels.
  double PictureScale();
  double DeviceScale();
  QFont TextFont();
};

// True when the widget is the printer's page.
bool IsPrinterPage(const QWidget* w);

}  // namespace kiv
