/*
 * Keeps a window's drawing in an image that outlasts repaints: painting copies the exposed part of
 * it to the screen, and Point reads colours back from it. A resize first grows the image, then
 * lays out the docked controls and tells the window. The sprite calls act on the shared turtle's
 * sprite only while it belongs to this canvas's window.
 */
#include "window/canvas.h"

#include <QPainter>
#include <QResizeEvent>

#include "window/docking.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/names.h"
#include "window/turtlerecord.h"

namespace kiv {

KivCanvas::KivCanvas(KivWindow* window) : QWidget(window), window_(window) {
  // Qt then skips clearing the background, which is sound because paintEvent covers the exposed
  // area from the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  GrowSurface(QSize(1, 1));
}

void KivCanvas::GrowSurface(const QSize& size) {
  // Each side only grows: 300x200 asked for 200x400 becomes 300x400, so shrinking the window loses
  // no pixels.
  const QSize want = surface_.size().expandedTo(size);
  if (want == surface_.size()) return;
  QImage grown(want, QImage::Format_RGB32);
  grown.fill(Qt::white);
  if (!surface_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, surface_);
  }
  surface_ = grown;
}

void KivCanvas::resizeEvent(QResizeEvent* e) {
  GrowSurface(e->size());
  QWidget::resizeEvent(e);
  LayoutDocked(this);
  if (window_) window_->InnerAreaResized();
}

void KivCanvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.drawImage(e->rect().topLeft(), surface_, e->rect());
}

qint32 KivCanvas::Point(int x, int y) {
  GrowSurface(size());  // a hidden canvas has had no resize event yet
  if (x < 0 || y < 0 || x >= width() || y >= height() || !surface_.valid(x, y)) return -1;
  return ColorNumberOf(QColor(surface_.pixel(x, y)));
}

QString KivCanvas::DisplayName() const { return ObjectDisplayName(window_->Facade()); }

namespace {
QWidget* SpriteOn(const KivWindow* w) {
  KivObject* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
  return sprite && sprite->Window() == w ? sprite->Widget() : nullptr;
}
}  // namespace

bool KivCanvas::SpriteVisible() const {
  QWidget* s = SpriteOn(window_);
  return s && !s->isHidden();
}

void KivCanvas::SetSpriteVisible(bool visible) {
  if (QWidget* s = SpriteOn(window_)) s->setVisible(visible);
}

}  // namespace kiv
