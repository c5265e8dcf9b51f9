// Event procedures: the runner, the name lookup of object and window events,
// and the input-event routines that record the event's data first.
#include "window/events.h"

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/procedures.h"
#include "window/eventstate.h"
#include "window/keynames.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/windowhooks.h"

namespace kiv {

int EventDepth() { return Objects().EventDepth; }

// これ is the event object while the procedure runs; a window's event makes
// that window current, and it stays current when the main window was.
bool RunProcedureEntry(const xxCmdData* entry, KivObject* eventObject) {
  // False means there was no procedure to run; once one was started the result is true, whatever
  // became of it.
  if (!entry) return false;
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  // Held weakly, since the procedure may delete these objects; a deleted one is restored as null.
  // Saving them here lets an event raised inside another give the outer one its objects back.
  const QPointer<KivObject> savedThat = s.ThatObject, savedThis = s.ThisObject;
  const QPointer<KivWindow> previous = e.CurrentWindow;
  StatementRecord* const savedStatement = e.CurrentStatement;
  KivWindow* window = eventObject ? eventObject->AsWindow() : nullptr;
  s.ThisObject = eventObject;
  if (window) e.CurrentWindow = window;
  // The body runs from a copy, so it does not depend on the entry staying where it was found.
  const xxCmdData copy = *entry;
  ++s.EventDepth;
  SkipFailure([&] { RunProcedureBody(copy, eventObject); });
  // The depth and the saved state are put back after the body, in the same call, so nested events
  // unwind one level at a time.
  --s.EventDepth;
  s.ThatObject = savedThat;
  s.ThisObject = savedThis;
  // Only a window's own event switches windows, so only then is there something to put back. The
  // earlier window returns if it still exists and is not the main window.
  if (window && previous && previous != s.MainWindow) e.CurrentWindow = previous;
  e.CurrentStatement = savedStatement;
  return true;
}

bool RunProcedureByName(const QString& name, KivObject* window) {
  return RunProcedureEntry(FindProcedure(name), window);
}

const xxCmdData* KivWindow::FindEvent(const QString& ObType, const QString& What, const KivObject* obj) const {
  // An unnamed window gets an empty prefix, so its procedures are looked up without の in front.
  const QString prefix = WindowName.isEmpty() ? QString() : WindowName + QStringLiteral("の");
  QString alias;
  if (CollObAlias && obj)
    if (const KivCollection::Entry* en = CollObAlias->Find(KivCollection::IdKey(obj->Id()))) alias = en->name;
  // The first name found wins. For a window A, an alias B and the event に入る, AのBに入る is tried
  // first, then Aの with the type word, and last the window type with the alias. Without an alias
  // that part is simply empty.
  const xxCmdData* entry = FindProcedure(prefix + alias + What);
  if (!entry) entry = FindProcedure(prefix + ObType + What);
  if (!entry) entry = FindProcedure(WindowType + QStringLiteral("の") + alias + What);
  return entry;
}

int KivWindow::RunEvent(const QString& ObType, const QString& What, KivObject* obj) {
  // A stopped program or an unloaded window gives 0, the same as a missing procedure. Callers take
  // any nonzero result as having run and use 0 to try a more general name.
  if (KIV().StopFlag || unloaded_) return 0;
  const xxCmdData* entry = FindEvent(ObType, What, obj);
  if (!entry) return 0;
  RunProcedureEntry(entry, obj);
  return -1;
}

int KivWindow::RunEventEx(const QString& ObType, const QString& What, KivObject* obj) {
  return RunEvent(ObType, What, obj);
}

const xxCmdData* KivWindow::FindWindowEvent(const QString& Text) const {
  // No の is added here, unlike for object events: the text follows the window's name directly and
  // brings its own particle.
  if (const xxCmdData* entry = FindProcedure(WindowName + Text)) return entry;
  return FindProcedure(WindowType + Text);
}

int KivWindow::RunWindowEvent(const QString& Text) {
  if (KIV().StopFlag || unloaded_) return 0;
  const xxCmdData* entry = FindWindowEvent(Text);
  if (!entry) return 0;
  // The facade stands for the window as the event object.
  RunProcedureEntry(entry, facade_);
  return -1;
}

// ------------------------------------------------------------------ input-event routines

void KivWindow::X_Enter(const QString& ObType, KivObject* obj) { RunEvent(ObType, QStringLiteral("に入る"), obj); }
void KivWindow::X_Leave(const QString& ObType, KivObject* obj) { RunEvent(ObType, QStringLiteral("を離れる"), obj); }

static void RecordMouse(int button, int x, int y) {
  // The record is shared by all windows, so each routine fills it just before running its event,
  // and the procedure reads the data from there.
  InputStateRecord& s = EventState().InputState;
  s.MouseX = x;
  s.MouseY = y;
  s.Button = button;
}

void KivWindow::X_MouseDown(const QString& ObType, KivObject* obj, int Button, int X, int Y) {
  RecordMouse(Button, X, Y);
  RunEvent(ObType, QStringLiteral("でマウスのボタンを下げる"), obj);
}

void KivWindow::X_MouseMove(const QString& ObType, KivObject* obj, int Button, int X, int Y) {
  RecordMouse(Button, X, Y);
  // A move that arrives while a move procedure is still running updates the position but starts no
  // second procedure.
  if (MouseMoveBusy) return;
  MouseMoveBusy = true;
  // The procedure may destroy this window, and the flag is a member, so it is cleared only if the
  // window is still there.
  QPointer<KivWindow> self(this);
  RunEvent(ObType, QStringLiteral("でマウスが動く"), obj);
  if (self) MouseMoveBusy = false;
}

void KivWindow::X_MouseUp(const QString& ObType, KivObject* obj, int Button, int X, int Y) {
  RecordMouse(Button, X, Y);
  QPointer<KivObject> guard(obj);
  // The click runs before the button-up event. Buttons other than 1 and 2 give the button-up event
  // alone.
  if (Button == 1) RunEvent(ObType, QStringLiteral("を左クリック"), obj);
  if (Button == 2) RunEvent(ObType, QStringLiteral("を右クリック"), obj);
  // The click procedure may have deleted the object; then the button-up event is dropped.
  if (guard) RunEvent(ObType, QStringLiteral("でマウスのボタンを上げる"), obj);
}

void KivWindow::X_KeyPress(const QString& ObType, KivObject* obj, int& KeyAscii) {
  InputStateRecord& s = EventState().InputState;
  const QString name = TypedCharName(KeyAscii);
  s.KeyName = name;
  QPointer<KivObject> guard(obj);
  int ran = RunEvent(ObType, QStringLiteral("に") + name + QStringLiteral("を入力"), obj);
  // The general event runs only when no procedure exists for this very character, and only if the
  // object is still there.
  if (!ran && guard) ran = RunEvent(ObType, QStringLiteral("に入力"), obj);
  // KeyAscii is a reference: a procedure that changes the recorded key code thereby replaces the
  // character the caller goes on with.
  if (ran && s.KeyCode != KeyAscii) KeyAscii = s.KeyCode;
}

static void ObjectKey(KivWindow* w, const QString& ObType, KivObject* obj, int& KeyCode, int& Shift,
                      const QString& What) {
  InputStateRecord& s = EventState().InputState;
  s.KeyName = KeyCodeToName(KeyCode, Shift);
  w->RunEvent(ObType, What, obj);
  // Key code and shift are handed back together through the references, so the caller gets a
  // matching pair.
  if (s.KeyCode != KeyCode) {
    KeyCode = s.KeyCode;
    Shift = s.Shift;
  }
}

void KivWindow::X_KeyDown(const QString& ObType, KivObject* obj, int& KeyCode, int& Shift) {
  ObjectKey(this, ObType, obj, KeyCode, Shift, QStringLiteral("でキーボードを押す"));
}

void KivWindow::X_KeyUp(const QString& ObType, KivObject* obj, int& KeyCode, int& Shift) {
  ObjectKey(this, ObType, obj, KeyCode, Shift, QStringLiteral("でキーボードを離す"));
}

void KivWindow::FireFileDrop(const QString& ObType, KivObject* obj, const QStringList& files) {
  // An empty drop returns early and leaves the list of the last drop as it was.
  if (files.isEmpty()) return;
  QStringList items = files;
  EventState().DroppedFiles = ArrayToList(items);
  RunEvent(ObType, QStringLiteral("にドラッグ＆ドロップ"), obj);
}

// ------------------------------------------------------------------ the window's own key events

// Key preview: the window-specific name first, then the general one.
static bool WindowKey(KivWindow* w, int& k, int& shift, const QString& head, const QString& tail) {
  InputStateRecord& s = EventState().InputState;
  const QString name = KeyCodeToName(k, shift);
  s.KeyName = name;
  // With head でキーボード, key name X and tail を押す, でキーボードXを押す is tried first and でキーボードを押す only if
  // that did not run.
  int ran = w->RunWindowEvent(head + name + tail);
  if (!ran) ran = w->RunWindowEvent(head + tail);
  // Without a procedure the key passes on unchanged; otherwise a changed code in the record
  // replaces it, along with the shift state.
  if (ran && s.KeyCode != k) {
    k = s.KeyCode;
    shift = s.Shift;
  }
  return ran;
}

void KivWindow::Form_KeyDown(int& KeyCode, int& Shift) {
  WindowKey(this, KeyCode, Shift, QStringLiteral("でキーボード"), QStringLiteral("を押す"));
}

void KivWindow::Form_KeyUp(int& KeyCode, int& Shift) {
  QPointer<KivWindow> self(this);
  // The menu shortcut comes before the window's key-up events and may close the window, so nothing
  // of this object is touched afterwards until self is checked.
  WindowSide().MenuShortcut(this, KeyCode, Shift);
  if (!self) return;
  WindowKey(this, KeyCode, Shift, QStringLiteral("でキーボード"), QStringLiteral("を離す"));
}

void KivWindow::Form_KeyPress(int& KeyAscii) {
  InputStateRecord& s = EventState().InputState;
  const QString name = TypedCharName(KeyAscii);
  s.KeyName = name;
  // The particle に leads both texts, so the name tried is the window's name, に, the character's
  // name and を入力; the plain に入力 follows if that finds nothing.
  int ran = RunWindowEvent(QStringLiteral("に") + name + QStringLiteral("を入力"));
  if (!ran) ran = RunWindowEvent(QStringLiteral("に入力"));
  if (ran && s.KeyCode != KeyAscii) KeyAscii = s.KeyCode;
}

}  // namespace kiv
