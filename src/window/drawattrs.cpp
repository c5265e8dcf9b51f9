#include "window/drawattrs.h"

#include "window/canvas.h"
#include "window/widgets.h"

namespace kiv {

DrawingAttributes* DrawingAttributesOf(QWidget* target) {
  if (auto* c = qobject_cast<KivCanvas*>(target)) return &c->Attributes();
  if (auto* p = qobject_cast<KivPictureBox*>(target)) return &p->Attributes();
  return nullptr;
}

QPainter::CompositionMode CompositionOfDrawMode(int drawMode) {
  using M = QPainter::CompositionMode;
  static const M kModes[16] = {
      M::RasterOp_ClearDestination,          // 1 black
      M::RasterOp_NotSourceAndNotDestination,  // 2 not (pen or screen)
      M::RasterOp_NotSourceAndDestination,   // 3 screen and not pen
      M::RasterOp_NotSource,                 // 4 not pen
      M::RasterOp_SourceAndNotDestination,   // 5 pen and not screen
      M::RasterOp_NotDestination,            // 6 not screen
      M::RasterOp_SourceXorDestination,      // 7 pen xor screen
      M::RasterOp_NotSourceOrNotDestination,  // 8 not (pen and screen)
      M::RasterOp_SourceAndDestination,      // 9 pen and screen
      M::RasterOp_NotSourceXorDestination,   // 10 not (pen xor screen)
      M::CompositionMode_Destination,        // 11 the screen unchanged
      M::RasterOp_NotSourceOrDestination,    // 12 screen or not pen
      M::CompositionMode_SourceOver,         // 13 the pen
      M::RasterOp_SourceOrNotDestination,    // 14 pen or not screen
      M::RasterOp_SourceOrDestination,       // 15 pen or screen
      M::RasterOp_SetDestination,            // 16 white
  };
  return drawMode >= 1 && drawMode <= 16 ? kModes[drawMode - 1] : M::CompositionMode_SourceOver;
}

Qt::PenStyle PenStyleOf(int drawStyle) {
  static const Qt::PenStyle kStyles[7] = {Qt::SolidLine,      Qt::DashLine,          Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,             Qt::SolidLine};
  return drawStyle >= 0 && drawStyle <= 6 ? kStyles[drawStyle] : Qt::SolidLine;
}

// 4 rises to the right (/), 5 falls to the right (\).
Qt::BrushStyle BrushStyleOf(int fillStyle) {
  static const Qt::BrushStyle kStyles[8] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return fillStyle >= 0 && fillStyle <= 7 ? kStyles[fillStyle] : Qt::NoBrush;
}

void ApplyDrawingAttributes(QPainter& p, const DrawingAttributes& a, const QColor& pen, const QColor& fill,
                            qreal width) {
  p.setCompositionMode(CompositionOfDrawMode(a.DrawMode));
  QPen qpen(pen, width, PenStyleOf(a.DrawStyle));
  if (a.DrawStyle == 6) qpen.setJoinStyle(Qt::MiterJoin);
  p.setPen(qpen);
  p.setBrush(QBrush(fill, BrushStyleOf(a.FillStyle)));
}

}  // namespace kiv
