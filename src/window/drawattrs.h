// The drawing attributes of a drawing target (a window's canvas or a picture
// box) and how the drawing commands turn them into QPainter state.
#pragma once
#include <QPainter>
#include <QWidget>

namespace kiv {

struct DrawingAttributes {
  bool AutoRedraw = true;    // drawing goes into the persistent picture
  bool ClipControls = true;  // repaints leave out the child controls
  int DrawMode = 13;         // 1 black … 13 the pen itself … 16 white
  int DrawStyle = 0;         // 0 solid … 4 dash-dot-dot, 5 no line, 6 inside the figure
  int FillStyle = 1;         // 0 solid, 1 no fill, 2 … 7 hatches
  int ScaleMode = 3;         // the coordinate unit of 座標
};

// The attributes of a window's canvas or of a picture box; none for any other widget.
DrawingAttributes* DrawingAttributesOf(QWidget* target);

// The raster operation of a draw mode 1 to 16 (the pen mixed with what is there).
QPainter::CompositionMode CompositionOfDrawMode(int drawMode);
Qt::PenStyle PenStyleOf(int drawStyle);
Qt::BrushStyle BrushStyleOf(int fillStyle);

// The attributes applied to a painter on the target's picture: mode, line style
// and fill pattern, in the colours given.
void ApplyDrawingAttributes(QPainter& p, const DrawingAttributes& a, const QColor& pen, const QColor& fill,
                            qreal width = 1);

}  // namespace kiv
