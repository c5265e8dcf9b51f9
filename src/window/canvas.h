// The client area of a program window: a persistent white picture that
// drawing paints into (grown with the canvas, pixels kept) and the parent of
// every control. Positions are pixels.
#pragma once
#include <QImage>
#include <QWidget>

#include "window/drawattrs.h"
#include "window/eventstate.h"

namespace kiv {

class KivWindow;

class KivCanvas : public QWidget, public TurtleCanvasView {
  Q_OBJECT
 public:
  explicit KivCanvas(KivWindow* window);

  QImage& Surface() {
    GrowSurface(size());
    return surface_;
  }
  DrawingAttributes& Attributes() { return attributes_; }

  // TurtleCanvasView
  qint32 Point(int x, int y) override;
  QString DisplayName() const override;
  bool SpriteVisible() const override;
  void SetSpriteVisible(bool visible) override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void GrowSurface(const QSize& size);
  KivWindow* window_;
  QImage surface_;
  DrawingAttributes attributes_;
};

}  // namespace kiv
