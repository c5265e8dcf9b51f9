// クリア: the turtle's drawing, the random numbers, the program's run-time
// controls, the error record, or the content of one object.
#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <cstring>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/pictures.h"
#include "media/surface.h"
#include "media/turtlestate.h"
#include "menus/menus.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/plugin.h"
#include "objects/textops.h"
#include "window/canvas.h"
#include "window/controls.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// A window or picture box starts its drawing again without its picture; the
// pen becomes 1 wide when asked.
bool ClearDrawing(KivObject* obj, bool resetPen) {
  if (!obj || !obj->HasMember("Picture") || !(obj->AsWindow() || obj->ControlName() == QLatin1String("Picture1")))
    return false;
  obj->setProperty("Picture", QVariant::fromValue(KivPicture()));
  if (resetPen && obj->HasMember("DrawWidth")) obj->setProperty("DrawWidth", 1);
  QWidget* w = obj->AsWindow() ? static_cast<QWidget*>(obj->AsWindow()->Canvas()) : obj->Widget();
  if (w) w->update();
  return true;
}

void ClearTurtleCanvas() {
  const DrawSurface s = CanvasSurface();
  ClearDrawing(s.Object, true);
  TurtleMoveTo(s.Widget->width() / 2.0, s.Widget->height() / 2.0);
}

// Controls the program made on the window, which follow the template's own:
// element 0 of each family is the template's and ends the clearing.
bool IsRunTimeControl(const KivObject* o, const KivWindow* window) {
  if (o->Window() != window || o->AsWindow()) return false;
  if (qobject_cast<const KivMenuEntryObject*>(o) || qobject_cast<const KivPluginObject*>(o)) return false;
  return o->Index() > 0;
}

// The last made goes first; their names go with them, so a later lookup
// finds nothing rather than a destroyed control.
void ClearRunTimeControls() {
  KivWindow* window = CurrentWindowOrMain();
  if (!window) return;
  QList<KivObject*> made;
  for (KivObject* o : window->findChildren<KivObject*>())
    if (IsRunTimeControl(o, window)) made << o;
  std::sort(made.begin(), made.end(), [](KivObject* a, KivObject* b) { return a->Id() > b->Id(); });
  for (KivObject* o : made) DeleteObj(o);
}

// The same number always gives the same sequence.
std::mt19937::result_type SeedOf(double number) {
  quint64 bits = 0;
  const double n = number == 0 ? 0.0 : number;  // -0 seeds as 0
  std::memcpy(&bits, &n, sizeof bits);
  return std::mt19937::result_type(bits ^ (bits >> 32));
}

void ClearErrorRecord() {
  KIVEngine& e = KIV();
  e.LastErrorText.clear();
  e.ErrorFile.clear();
  e.LastErrorNumber = 0;
  e.ErrorLine = 0;
}

void ClearObject(KivObject* obj) {
  // list and combo boxes lose their lines; a folder or drive list has no such operation
  QWidget* w = obj->Widget();
  if (auto* list = qobject_cast<QListWidget*>(w); list && qobject_cast<KivListObject*>(obj)) {
    list->clear();
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && qobject_cast<KivComboObject*>(obj)) {
    combo->clear();
    return;
  }
  if (ClearDrawing(obj, !obj->AsWindow()) || ClearText(obj)) return;
  // the rich controls empty their rows, nodes, buttons, tabs, panels or cells
  if (obj->metaObject()->indexOfMethod("ClearItems()") >= 0) QMetaObject::invokeMethod(obj, "ClearItems");
}

}  // namespace

void CmdClear(StatementRecord& rec) {
  const QString what = Trim(rec.WoArg);
  if (what.isEmpty()) {
    ClearTurtleCanvas();
  } else if (what == QStringLiteral("乱数")) {
    QString de = QStringLiteral("で");
    BindParticlesVar(rec, {&de});
    KIV().Random.seed(SeedOf(ToNumber(de)));
  } else if (what == QStringLiteral("オブジェクト")) {
    ClearRunTimeControls();
  } else if (what == QStringLiteral("エラー")) {
    ClearErrorRecord();
  } else {
    if (KivObject* obj = FindObjectNamed(rec.WoArg, false)) ClearObject(obj);
  }
}

}  // namespace kiv
