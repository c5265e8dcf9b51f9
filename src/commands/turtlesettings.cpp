#include "commands/turtlesettings.h"

#include <QFont>
#include <QLabel>
#include <cmath>
#include <functional>

#include "commands/mousepointer.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "functions/system.h"
#include "media/media.h"
#include "media/pictures.h"
#include "media/printerpage.h"
#include "media/turtlestate.h"
#include "objects/lookup.h"
#include "objects/printservice.h"
#include "objects/state.h"
#include "window/canvas.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

// The program counts degrees clockwise from straight up, the turtle
// counter-clockwise from the x axis; only a negative result is brought into
// 0..359.
void SetTurtleDirection(StatementRecord& rec) {
  TurtleState& t = Turtle();
  t.Heading = float(90.0 - EvalNumber(rec.WoArg));
  if (t.Heading < 0) {
    qint32 r = 0;
    if (!ToInt32(t.Heading, r)) FailOverflow();
    t.Heading = std::abs(r % 360 + 360);
  }
  UpdateTurtleImage();
}

// かめ, 亀 and カメ as written give back the turning turtle; anything else is
// a picture text, shown unturned from then on.
void SetTurtleShape(StatementRecord& rec) {
  TurtleState& t = Turtle();
  const QString& written = rec.WoArg;
  if (written == u"かめ" || written == u"亀" || written == u"カメ") {
    t.FollowsHeading = true;
    SkipFailure([] { UpdateTurtleImage(); });
    return;
  }
  t.FollowsHeading = false;
  SkipFailure([&] {
    QString spec = EvalValue(written);
    bool isObject = false;
    const KivPicture picture = LoadPictureSpec(spec, isObject);
    KivObject* sprite = qobject_cast<KivObject*>(t.Sprite.data());
    auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
    if (label && !picture.IsEmpty()) label->setPixmap(QPixmap::fromImage(picture.Image));
  });
}

void SetTurtlePosition(StatementRecord& rec) { TurtleSetPosition(rec.WoArg); }

// The canvas of a window is its client area; a picture box is its own. A
// name that names nothing keeps the canvas there was.
void SetTurtleCanvas(StatementRecord& rec) {
  QString name = rec.WoArg;
  qsizetype posOfNo = -1;
  KivObject* obj = FindObject(name, false, false, posOfNo);
  if (!obj) return;
  // the printer draws on a fresh document; the sprite stays on its window
  if (obj == Objects().PrinterObject) {
    PrintService::Instance().AbandonDocument();
    EventState().TurtleCanvas = PrinterPage::Instance();
    return;
  }
  KivWindow* window = obj->AsWindow();
  QWidget* canvas = window ? static_cast<QWidget*>(window->Canvas()) : obj->Widget();
  if (!canvas) return;
  EventState().TurtleCanvas = canvas;
  KivObject* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
  QWidget* w = sprite ? sprite->Widget() : nullptr;
  if (!w || w->parentWidget() == canvas) return;
  const bool shown = !w->isHidden();
  w->setParent(canvas);
  w->setVisible(shown);
}

static KivObject* CanvasObject() {
  QWidget* canvas = EventState().TurtleCanvas.data();
  KivObject* obj = IsPrinterPage(canvas) ? Objects().PrinterObject.data() : ObjectOf(canvas);
  if (!obj) Fail(QStringLiteral("no canvas"));
  return obj;
}

// The drawing width and the font belong to the canvas's object, whose own
// settings read them back.
void SetPenWidth(StatementRecord& rec) { CanvasObject()->setProperty("DrawWidth", EvalNumber(rec.WoArg)); }

static void ChangeCanvasFont(const std::function<void(QFont&)>& change) {
  KivObject* obj = CanvasObject();
  QFont font = obj->property("Font").value<QFont>();
  change(font);
  obj->setProperty("Font", font);
}
void SetTurtleFontSize(StatementRecord& rec) {
  const double size = EvalNumber(rec.WoArg);
  if (!(size > 0)) Fail(QStringLiteral("no font size"));
  ChangeCanvasFont([&](QFont& f) { f.setPointSizeF(size); });
}
void SetTurtleFontName(StatementRecord& rec) {
  const QString name = EvalValue(rec.WoArg);
  ChangeCanvasFont([&](QFont& f) { f.setFamily(name); });
}

void SetWindowBackColor(StatementRecord& rec) {
  KivWindow* window = KIV().CurrentWindow;
  if (!window) Fail(QStringLiteral("no window"));
  window->Facade()->setProperty("BackColor", ParseColor(rec.WoArg));
  PumpMessages();
}

// The pointer over every window of the application, until the run ends.
void SetMouseCursor(StatementRecord& rec) {
  QString value = EvalValue(rec.WoArg);
  SetMousePointer(nullptr, ResolveMousePointer(value, nullptr));
}

}  // namespace kiv
