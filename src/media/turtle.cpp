/*
 * Moves the turtle, draws its lines, trees and stamps, and runs the statements that ask for them.
 * The command functions turn a statement's arguments into numbers and pass them to the movement
 * functions. These share the heading, pen state and sprite in Turtle(), and take the pen position
 * from the current canvas. Headings are degrees counter-clockwise while y grows downward, so a
 * step subtracts its sine part from y.
 */
#include "media/turtle.h"

#include <QLabel>
#include <cmath>

#include "engine/argsplit.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "media/icons.h"
#include "media/mediastate.h"
#include "media/pictures.h"
#include "media/surface.h"
#include "media/turtlestate.h"
#include "objects/lookup.h"
#include "window/canvas.h"
#include "window/kivobject.h"
#include "window/widgets.h"

namespace kiv {

namespace {

// π to five digits, on purpose: it decides where the turtle's lines end
constexpr double kAngleFactor = 3.14159 / 180;

KivObject* SpriteObject() { return qobject_cast<KivObject*>(Turtle().Sprite.data()); }

QPixmap SpritePicture() {
  KivObject* sprite = SpriteObject();
  auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
  if (!label) Fail(QStringLiteral("no sprite"));
  return label->pixmap();
}

// The amount of 右へ, 前へ …: message 36 when the statement gives none.
bool TurtleAmount(StatementRecord& rec, float& amount) {
  if (Trim(rec.WoArg).isEmpty()) {
    RaiseError(36, IconInformation);
    return false;
  }
  amount = float(EvalNumber(rec.WoArg));
  return true;
}

void StampAt(const QPixmap& picture, const QRectF& where) {
  const DrawSurface s = CanvasSurface();
  PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) {
    // The stamp is laid over the canvas whatever draw mode the pen has, so transparent pixels of
    // the picture leave the drawing under them visible.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawPixmap(where, picture, QRectF(picture.rect()));
  });
  // Corner and size may be fractional, so the refreshed area is rounded outward and widened by one
  // pixel.
  s.Refresh(where.toAlignedRect().adjusted(-1, -1, 1, 1));
}

}  // namespace

void TurtleForward(float d) {
  TurtleState& t = Turtle();
  // Heading, offsets and end point are narrowed to float on purpose of the same result: like the
  // short π, the precision can decide which pixel a line ends on.
  const float h = float(t.Heading);
  const float dx = float(d * std::cos(h * kAngleFactor));
  const float dy = float(d * std::sin(h * kAngleFactor));
  const DrawSurface s = CanvasSurface();
  const float x = float(s.PenX()), y = float(s.PenY());
  const float nx = x + dx, ny = y - dy;
  if (t.PenDown) {
    const QPoint from = DevicePoint(x, y), to = DevicePoint(nx, ny);
    PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) { p.drawLine(from, to); });
    // the sprite's old and new places are repainted by its move
    s.Refresh(s.PenBounds(from, to));
  }
  // The pen is handed the unrounded end, not the pixel drawn to, so the next step continues from
  // the exact position.
  s.SetPen(nx, ny);
  CentreSpriteOn(s.Widget, nx, ny);
  PumpMessages();
}

void TurtleTurn(float a) {
  TurtleState& t = Turtle();
  float h = float(t.Heading) + a;
  // Only a negative sum is wrapped, and it is rounded to whole degrees first: 30 - 90 = -60
  // becomes 300, while -360 becomes 360, not 0. Sums above 360 stay as they are.
  if (h < 0) h = std::fabs(std::fmod(float(RoundHalfEven(h)), 360.0f) + 360.0f);
  t.Heading = h;
  UpdateTurtleImage();
}

// Draws a trunk of two thirds of the length, then a smaller tree on either side, half the angle
// away. Length 90 gives a trunk of 60 and next branches of 40. Depth 0 draws the trunk alone;
// depth 2 draws 1 + 2 + 4 = 7 segments.
void TurtleTree(float length, int depth, float angle) {
  // Tested on entry to each branch, so a stop skips the branches still to come while the callers
  // put their pen and heading back.
  if (KIV().StopFlag) return;
  TurtleState& t = Turtle();
  const DrawSurface s = CanvasSurface();
  const double x = s.PenX(), y = s.PenY(), heading = t.Heading;
  const float part = length * 2 / 3;
  TurtleForward(part);
  if (depth > 0) {
    TurtleTurn(angle / 2);
    TurtleTree(part, depth - 1, angle);
    TurtleTurn(-angle);
    TurtleTree(part, depth - 1, angle);
  }
  // back where the branch began; the sprite stays at the last tip
  s.SetPen(x, y);
  // The caller's second branch relies on this: its turn by -angle must start from +angle/2 to
  // reach -angle/2.
  t.Heading = heading;
}

// Shifts the control's top-left corner and leaves the pen position alone. Halves round to the even
// pixel: from x 10, a step of 0.5 at heading 0 gives 10.5 and lands on 10.
void MoveObjectAlongHeading(float d, KivObject* control) {
  if (!control || !control->Widget()) Fail(QStringLiteral("no object to move"));
  const float h = float(Turtle().Heading);
  QWidget* w = control->Widget();
  const double left = w->x() + double(float(d * std::cos(h * kAngleFactor)));
  const double top = w->y() - double(float(d * std::sin(h * kAngleFactor)));
  w->move(int(RoundHalfEven(left)), int(RoundHalfEven(top)));
  PumpMessages();
}

// Our own strip of 24 frames, 32 × 32 each, on white; white becomes the mask.
void BuildTurtleImages() {
  QImage strip(768, 32, QImage::Format_RGB32);
  strip.fill(Qt::white);
  const QPixmap up = TurtlePicture();
  QPainter p(&strip);
  for (int i = 0; i < 24; ++i) {
    p.save();
    p.translate(32 * i + 16, 16);
    // The origin is now the centre of cell i, and positive angles turn clockwise: frame 0 faces
    // up, frame 6 right, the order TurtleFrameIndex counts in.
    p.rotate(15.0 * i);
    p.drawPixmap(QPointF(-16, -16), up);
    p.restore();
  }
  p.end();
  QVector<QPixmap> frames;
  for (int i = 0; i < 24; ++i)
    frames << QPixmap::fromImage(HandleToPicture(BitmapToIcon(strip.copy(32 * i, 0, 32, 32), 0xFFFFFF, 0)).Image);
  // UpdateTurtleImage uses this set only when it holds exactly 24 frames, so it is replaced as a
  // whole.
  Turtle().Images = frames;
}

void CmdTurnRight(StatementRecord& rec) {
  float a = 0;
  if (TurtleAmount(rec, a)) TurtleTurn(-a);
}

void CmdTurnLeft(StatementRecord& rec) {
  float a = 0;
  if (TurtleAmount(rec, a)) TurtleTurn(a);
}

void CmdForward(StatementRecord& rec) {
  float d = 0;
  if (TurtleAmount(rec, d)) TurtleForward(d);
}

void CmdBackward(StatementRecord& rec) {
  float d = 0;
  if (TurtleAmount(rec, d)) TurtleForward(-d);
}

void CmdAdvance(StatementRecord& rec) {
  QString dake = QStringLiteral("だけ");
  BindParticlesVar(rec, {&dake});
  // a web browser goes forward in its history
  if (QObject* browser = FindBrowserObject(rec.WoArg)) {
    QMetaObject::invokeMethod(browser, "forward");
    return;
  }
  qsizetype posOfNo = -1;
  QString name = rec.WoArg;
  KivObject* obj = FindObject(name, true, false, posOfNo);
  const QString way = Trim(rec.HeArg);
  float d = 0;
  // 右 and 左 turn the turtle itself before the object moves, and the new heading stays afterwards.
  // An unknown direction moves nothing.
  if (way == u"右") {
    TurtleTurn(-90);
    d = float(EvalNumber(dake));
  } else if (way == u"左") {
    TurtleTurn(90);
    d = float(EvalNumber(dake));
  } else if (way == u"前") {
    d = float(EvalNumber(dake));
  } else if (way == u"後ろ") {
    d = -float(EvalNumber(dake));
  } else {
    return;
  }
  MoveObjectAlongHeading(d, obj);
}

void CmdTree(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  float length = 0, angle = 0;
  qint16 depth = 0;
  SplitArgs(de, true, {length, depth, angle});
  // a negative depth would never reach 0
  TurtleTree(length, qMax<int>(0, depth), angle);
}

void CmdPenUp(StatementRecord&) { Turtle().PenDown = false; }
void CmdPenDown(StatementRecord&) { Turtle().PenDown = true; }

void CmdShowTurtle(StatementRecord&) {
  BuildTurtleImages();
  if (KivObject* sprite = SpriteObject()) sprite->Widget()->setVisible(true);
}

// The stamp's corner: the を position when given, else centred on the pen.
static QPointF StampCorner(const StatementRecord& rec, const QPixmap& picture) {
  if (!Trim(rec.HeArg).isEmpty()) {
    float x = 0, y = 0;
    SplitArgs(rec.HeArg, true, {x, y});
    return QPointF(x, y);
  }
  // With the pen at 100,100 a 32 × 32 picture gets its corner at 84,84.
  const DrawSurface s = CanvasSurface();
  return QPointF(s.PenX() - picture.width() / 2.0, s.PenY() - picture.height() / 2.0);
}

void CmdStamp(StatementRecord& rec) {
  const QPixmap picture = SpritePicture();
  StampAt(picture, QRectF(StampCorner(rec, picture), QSizeF(picture.size())));
}

// The corner is the unscaled stamp's: a scaled stamp is not centred on the pen.
void CmdBigStamp(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  float sx = 0, sy = 0;
  SplitArgs(de, true, {sx, sy});
  const QPixmap picture = SpritePicture();
  // Factors of 2 make a 32 × 32 picture cover 64 × 64, growing right and down from that corner.
  StampAt(picture, QRectF(StampCorner(rec, picture), QSizeF(sx * picture.width(), sy * picture.height())));
}

}  // namespace kiv
