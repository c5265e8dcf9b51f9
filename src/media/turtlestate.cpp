#include "media/turtlestate.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "media/surface.h"
#include "window/canvas.h"
#include "window/eventstate.h"
#include "window/kivobject.h"
#include "window/widgets.h"

namespace kiv {

namespace {

// The built-in picture turned to one of the 24 headings (6 faces right).
QPixmap TurnBuiltInPicture(int frame) {
  // the plain picture faces up (90°); a frame turns it clockwise on the screen
  const QPixmap up = TurtlePicture();
  if (frame == 6) return up;
  QPixmap turned(up.size());
  turned.fill(Qt::transparent);
  QPainter p(&turned);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.translate(up.width() / 2.0, up.height() / 2.0);
  p.rotate(90.0 - frame * 15.0);
  p.drawPixmap(QPointF(-up.width() / 2.0, -up.height() / 2.0), up);
  return turned;
}

}  // namespace

QPixmap TurtleFrame(double heading) {
  const int frame = ((int(std::lround(heading / 15.0)) % 24) + 24) % 24;
  QVector<QPixmap>& frames = Turtle().BuiltInFrames;
  if (frames.size() != 24) frames.resize(24);
  if (frames[frame].isNull()) frames[frame] = TurnBuiltInPicture(frame);
  return frames[frame];
}

int TurtleFrameIndex(double heading) {
  const int i = int(RoundHalfEven(90.0 - heading)) / 15;
  return ((i % 24) + 24) % 24;
}

void UpdateTurtleImage() {
  TurtleState& t = Turtle();
  if (!t.FollowsHeading) return;
  KivObject* sprite = qobject_cast<KivObject*>(t.Sprite.data());
  auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
  if (!label) return;
  // the frames 出て built, else the built-in turtle drawn for that frame
  const int frame = TurtleFrameIndex(t.Heading);
  const QPixmap shown = t.Images.size() == 24 ? t.Images[frame] : TurtleFrame(90.0 - 15.0 * frame);
  // a turn within the same frame leaves the sprite as it is, unpainted
  if (label->pixmap().cacheKey() != shown.cacheKey()) label->setPixmap(shown);
}

void CentreSpriteOn(QWidget* canvas, double x, double y) {
  KivObject* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
  QWidget* w = sprite ? sprite->Widget() : nullptr;
  if (!w || w->parentWidget() != canvas) return;
  w->move(int(RoundHalfEven(x - w->width() / 2.0)), int(RoundHalfEven(y - w->height() / 2.0)));
}

void TurtleMoveTo(double x, double y) {
  const DrawSurface s = CanvasSurface();
  s.SetPen(x, y);
  // a picture box's pen moves alone; the sprite stays on its window
  if (qobject_cast<KivCanvas*>(s.Widget)) CentreSpriteOn(s.Widget, x, y);
}

void TurtleSetPosition(QString& text) {
  if (text == u"中央") {
    const QWidget* canvas = CanvasSurface().Widget;
    TurtleMoveTo(canvas->width() / 2.0, canvas->height() / 2.0);
    return;
  }
  const QStringList parts = SplitTopLevel(text, u",", false);
  TurtleMoveTo(EvalNumber(parts.value(0)), EvalNumber(parts.value(1)));
}

}  // namespace kiv
