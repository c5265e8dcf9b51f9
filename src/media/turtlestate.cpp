#include "media/turtlestate.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "engine/core.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "functions/system.h"
#include "media/media.h"
#include "window/canvas.h"
#include "window/kivobject.h"
#include "window/widgets.h"

namespace kiv {

QPixmap TurtleFrame(double heading) {
  // the plain picture faces up (90°); a frame turns it clockwise on the screen
  const int frame = ((int(std::lround(heading / 15.0)) % 24) + 24) % 24;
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

void UpdateTurtleImage() {
  TurtleState& t = Turtle();
  if (!t.FollowsHeading) return;
  KivObject* sprite = qobject_cast<KivObject*>(t.Sprite.data());
  if (auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr) label->setPixmap(TurtleFrame(t.Heading));
}

void TurtleMoveTo(double x, double y) {
  auto* canvas = qobject_cast<KivCanvas*>(EventState().TurtleCanvas.data());
  if (!canvas) Fail(QStringLiteral("the canvas has no pen"));
  canvas->SetCurrent(x, y);
  KivObject* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
  QWidget* w = sprite ? sprite->Widget() : nullptr;
  if (!w || w->parentWidget() != canvas) return;
  w->move(int(RoundHalfEven(x - w->width() / 2.0)), int(RoundHalfEven(y - w->height() / 2.0)));
}

void TurtleSetPosition(QString& text) {
  if (text == u"中央") {
    QWidget* canvas = EventState().TurtleCanvas.data();
    if (!canvas) Fail(QStringLiteral("no canvas"));
    TurtleMoveTo(canvas->width() / 2.0, canvas->height() / 2.0);
    return;
  }
  const QStringList parts = SplitTopLevel(text, u",", false);
  TurtleMoveTo(EvalNumber(parts.value(0)), EvalNumber(parts.value(1)));
}

}  // namespace kiv
