/*
 * Makes, registers, places and deletes windows and objects from the kind text a program gives.
 * CreateObjectByKind sorts the text: window kinds go to CreateWindowObj, menus and submenus to the
 * hooks, and the rest to MakeObj, followed by background and placement. The current window, the
 * object set by SetThatObject and the turtle canvas are shared state, so making or even finding a
 * window changes where the next object goes. DeleteObj undoes the registration before the widget
 * is released.
 */
#include "objects/creation.h"

#include <QApplication>
#include <QGroupBox>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "objects/objecthooks.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "objects/windows.h"
#include "platform/jpconv.h"
#include "window/canvas.h"
#include "window/eventstate.h"
#include "window/families.h"
#include "window/widgets.h"
#include "window/names.h"
#include "window/objectstate.h"

namespace kiv {

// NewObj gives back in result the name to register. Without reg, or with an empty result, the
// object is made but not listed.
KivObject* MakeObj(const QString& kindText, const QString& alias, bool reg) {
  KivWindow* window = CurrentWindowOrMain();
  if (!window) Fail(QStringLiteral("no window"));
  QString name = kindText;
  QString result;
  KivObject* obj = window->NewObj(name, alias, result);
  SetThatObject(obj);
  if (!reg || !obj || result.isEmpty()) return obj;
  // A name that fails the check does not undo the creation: the caller gets the object,
  // unregistered.
  if (CheckObjectName(result, 2, false, QStringLiteral("オブジェクト名"))) return obj;
  RegisterObjectName(window, obj, result);
  NoteSettingHandler(obj);
  return obj;
}

namespace {

struct WindowKind {
  const char16_t* word;
  int kind;
};

// Tested in this order at the beginning of the text.
const WindowKind kWindowKinds[] = {
    {u"ウィンドウ", 0}, {u"固定ウィンドウ", 1}, {u"縁無しウィンドウ", 2},
    {u"ツールウィンドウ", 3}, {u"固定ツールウィンドウ", 4}, {u"フルスクリーン", 5},
};

// Matches the beginning only, leaving the callers to cut off the word and read the rest. No word
// in the table begins with another; a new one that does must stand before the shorter word.
const WindowKind* WindowKindOf(const QString& text) {
  for (const WindowKind& k : kWindowKinds)
    if (text.startsWith(QStringView(k.word))) return &k;
  return nullptr;
}

// The rest after a kind word as a 16-bit number; false when it is none.
bool WindowNumber(const QString& rest, qint16& n) {
  double v = 0;
  return ParseNumeric(EvalValue(rest), v) && ToInt16(v, n);
}

// The client area where the container keeps its objects: a window's canvas,
// a picture box or a frame itself.
QWidget* ClientAreaOf(KivObject* container) {
  if (KivWindow* w = container->AsWindow()) return w->Canvas();
  QWidget* w = container->Widget();
  if (qobject_cast<KivPictureBox*>(w) || qobject_cast<QGroupBox*>(w)) return w;
  return nullptr;
}

// 場所 on a picture box or a frame: the new control goes into it, at the
// drawing position of a picture box; on a window NewObj placed it already.
void PlaceInTurtleCanvas(KivObject* obj) {
  QWidget* canvas = EventState().TurtleCanvas.data();
  if (!canvas || qobject_cast<KivCanvas*>(canvas)) return;
  KivObject* container = ObjectOf(canvas);
  // The canvas has to be the container's own widget, not merely something inside it, since the
  // move goes to the container's client area.
  if (!container || container == obj || container->AsWindow() || container->Widget() != canvas) return;
  MoveIntoContainer(obj, container);
  if (auto* view = dynamic_cast<TurtleCanvasView*>(canvas)) {
    // Set after the move, which keeps the old pixel position and would otherwise leave the control
    // there.
    if (obj->HasMember("Left")) obj->setProperty("Left", int(RoundHalfEven(view->CurrentX())));
    if (obj->HasMember("Top")) obj->setProperty("Top", int(RoundHalfEven(view->CurrentY())));
  }
}

}  // namespace

// The object keeps its pixels and whether it shows.
void MoveIntoContainer(KivObject* obj, KivObject* container) {
  QWidget* w = obj->Widget();
  if (!container || !w || obj->AsWindow()) return;
  QWidget* area = ClientAreaOf(container);
  // A widget cannot be put into itself or into something it contains, so this is refused before
  // setParent.
  if (!area || area == w || w->isAncestorOf(area)) Fail(QStringLiteral("no container"));
  // Both are read first because setParent hides the widget and resets its position. isHidden also
  // gives the right answer while the parent window is not yet on screen.
  const bool shown = !w->isHidden();
  const QPoint at = w->pos();
  w->setParent(area);
  w->move(at);
  if (shown) w->show();
}

bool IsWindowKindText(const QString& text) { return WindowKindOf(text) != nullptr; }

// More than a lookup: the window found becomes the current one and the object of SetThatObject.
// When nothing is found, both stay.
KivObject* FindWindowByName(const QString& text) {
  const WindowKind* k = WindowKindOf(text);
  if (!k) return nullptr;
  const QString word = QString::fromUtf16(k->word);
  QString rest = text.mid(word.size());
  qint16 n = 0;
  // Brings different spellings of a number to one form, so 3.0 is looked up as 3; a rest that is
  // no number stays as written.
  if (!rest.isEmpty() && WindowNumber(rest, n)) rest = QString::number(n);
  auto* found = qobject_cast<KivObject*>(Objects().WindowList.Object(ObjectNameKey(word + rest)));
  if (!found || !found->AsWindow()) return nullptr;
  KIV().CurrentWindow = found->AsWindow();
  SetThatObject(found);
  return found;
}

KivObject* CreateWindowObj(QString& kindText, QString& name, bool show) {
  KIVEngine& e = KIV();
  const WindowKind* k = WindowKindOf(kindText);
  if (!k) return nullptr;
  KivWindow* window = nullptr;
  if (e.HostedMode) {
    // A hosted run takes over the host's current window. Only when there is none is a new one made
    // below, and it is not added to WindowCount.
    window = e.CurrentWindow.data();
  } else if (KivObject* found = FindWindowByName(kindText)) {
    // A window already listed under this text is returned as it is: not renamed, not shown again
    // and not counted twice.
    return found;
  }
  if (!window) {
    // Qt aborts the process when a widget is made without a QApplication, so this has to fail
    // first.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) Fail(QStringLiteral("no window system"));
    window = new KivWindow();
    window->MadeByRun = true;
  }
  window->MakeRegistries();
  const QString word = QString::fromUtf16(k->word);
  const QString rest = kindText.mid(word.size());
  if (k->kind != 0) SkipFailure([&] { SetWindowKind(window, k->kind); });
  if (!e.HostedMode) ++Objects().WindowCount;
  if (name.isEmpty()) {
    qint16 n = 0;
    // The name goes back to the caller through the reference. ウィンドウ with the rest 2 becomes
    // ウィンドウ２; a rest that is no number is dropped and leaves the bare word.
    name = !rest.isEmpty() && WindowNumber(rest, n) ? word + FullWidthOf(QString::number(n)) : word;
  }
  window->WindowName = name;
  window->WindowType = word;
  RegisterWindow(window->Facade(), name);
  NoteSettingHandler(window->Facade());
  if (show) {
    // Applied before show, so the window does not first appear in another state; a failure here
    // still lets it open.
    SkipFailure([&] { ApplyInitialState(window); });
    window->show();
    if (ObjectHooks().PrepareFormMenu) ObjectHooks().PrepareFormMenu(window);
  }
  PumpMessages();
  // Set after the pumping, so that nothing run by pending events leaves another window current.
  e.CurrentWindow = window;
  EventState().TurtleCanvas = window->Canvas();
  SetThatObject(window->Facade());
  return window->Facade();
}

KivObject* CreateObjectByKind(QString& kindText, QString& name, bool visible) {
  KivObject* result = nullptr;
  if (IsWindowKindText(kindText)) {
    SkipFailure([&] { result = CreateWindowObj(kindText, name, visible); });
    if (result && result->AsWindow()) KIV().CurrentWindow = result->AsWindow();
    return result;
  }
  if (kindText.startsWith(QStringLiteral("メニュー"))) {
    // メニュー is four characters long; what follows it goes to the hook. Without a hook the result
    // stays null.
    SkipFailure([&] { if (ObjectHooks().AddMenu) result = ObjectHooks().AddMenu(kindText.mid(4), name); });
    // A menu that was not made leaves the object of SetThatObject as it was, unlike the submenu
    // branch.
    if (result) SetThatObject(result);
    return result;
  }
  if (kindText.startsWith(QStringLiteral("サブメニュー"))) {
    // a closing mark makes no entry: それ is none
    SkipFailure([&] { if (ObjectHooks().AddSubMenu) result = ObjectHooks().AddSubMenu(kindText.mid(6), name); });
    SetThatObject(result);
    return result;
  }
  // Fetched before the object is made, so the background below comes from the window that was
  // current at the start.
  KivWindow* window = CurrentWindowOrMain();
  SkipFailure([&] { result = MakeObj(kindText, name, true); });
  if (!result) return nullptr;
  // Each finishing step has its own SkipFailure, so one that fails neither stops the later ones
  // nor loses the object.
  SkipFailure([&] {
    if (visible && result->HasMember("Visible")) result->setProperty("Visible", true);
  });
  SkipFailure([&] {
    const QString& c = result->ControlName();
    const bool takesBackground = c == QLatin1String("Picture1") || c == QLatin1String("Check1") ||
                                 c == QLatin1String("Option1");
    if (takesBackground && !KIV().HostedMode && window)
      result->setProperty("BackColor", window->Facade()->property("BackColor"));
  });
  SkipFailure([&] { PlaceInTurtleCanvas(result); });
  return result;
}

// The main window is neither closed nor deleted here; it only loses its registered name and its
// setting handler.
void DeleteObj(KivObject* obj) {
  if (!obj) return;
  // Read before the teardown, since the name is needed below to take the entry out.
  QString name = ObjectDisplayName(obj);
  // a window is closed while it is still listed, so the close counts it off the open windows
  QPointer<KivWindow> window = obj->AsWindow();
  if (window && window != Objects().MainWindow) CloseByProgram(window);
  if (!window) SkipFailure([&] {
    if (obj->HasMember("Visible")) obj->setProperty("Visible", false);
  });
  RegisterObjectName(obj->Window(), nullptr, name);
  ForgetSettingHandler(obj);
  if (obj->AsWindow()) {
    // Deferred, because the request may come from code that the window itself is still running.
    // The QPointer is null if the close has already destroyed it.
    if (window && window != Objects().MainWindow) window->deleteLater();
    return;
  }
  // An object in a window is released by that window; only one without a window is deleted
  // directly.
  if (KivWindow* w = obj->Window()) w->Unload(obj);
  else obj->deleteLater();
}

// Goes by exact control names, except that every name beginning with ExTx counts; null is no text
// object.
bool IsTextObj(const KivObject* obj) {
  if (!obj) return false;
  const QString& c = obj->ControlName();
  return c == QLatin1String("Text1") || c == QLatin1String("Text2") || c == QLatin1String("Text3") ||
         c.startsWith(QLatin1String("ExTx")) || c == QLatin1String("Combo1") || c == QLatin1String("Combo2");
}

}  // namespace kiv
