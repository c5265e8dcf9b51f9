// A window's own events: its mouse and drops, the close with を閉じる and the
// stop rule, the resize with its anchored objects and state procedures.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/procedures.h"
#include "window/anchors.h"
#include "window/canvas.h"
#include "window/eventstate.h"
#include "window/kivwindow.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "window/windowhooks.h"

namespace kiv {

void KivWindow::Form_MouseDown(int Button) {
  EventState().InputState.Button = Button;
  RunWindowEvent(QStringLiteral("でマウスのボタンを下げる"));
}

void KivWindow::Form_MouseMove(int X, int Y) {
  InputStateRecord& s = EventState().InputState;
  s.MouseX = X;
  s.MouseY = Y;
  // the tray icon's clicks come from its own activation, never from a point of the canvas
  RunWindowEvent(QStringLiteral("でマウスが動く"));
}

// The icon's message arrives as a move to (message, 0): the move procedure
// runs first, then the click the message stands for, the window in front.
void KivWindow::Form_TrayMessage(int X) {
  QPointer<KivWindow> self(this);
  Form_MouseMove(X, 0);
  if (!self || (X != 514 && X != 515 && X != 517)) return;
  if (isVisible()) {
    // offscreen has no stacking order to change, only the active window
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
  }
  if (X == 517) Form_MouseUp(2);
  else RunWindowEvent(X == 514 ? QStringLiteral("をクリック") : QStringLiteral("をダブルクリック"));
}

void KivWindow::Form_MouseUp(int Button) {
  EventState().InputState.Button = Button;
  QPointer<KivWindow> self(this);
  if (Button == 1) RunWindowEvent(QStringLiteral("を左クリック"));
  if (Button == 2 && self) RunWindowEvent(QStringLiteral("を右クリック"));
  if (self) RunWindowEvent(QStringLiteral("でマウスのボタンを上げる"));
}

// Each file goes to a per-file procedure as それ; the files no such procedure
// takes go to にドラッグ＆ドロップ at once, escaped as a control's drop is.
void KivWindow::Form_DragDrop(const QStringList& files) {
  QPointer<KivWindow> self(this);
  QStringList rest;
  for (const QString& f : files) {
    if (!self) return;
    if (rest.isEmpty()) {
      KIV().ResultValue = f;
      if (RunProcedureByName(QStringLiteral("ドラッグ＆ドロップされた"), facade_)) continue;
      if (self && RunWindowEvent(QStringLiteral("にドラッグ＆ドロップされた"))) continue;
    }
    rest << f;
  }
  if (rest.isEmpty() || !self) return;
  KIV().ResultValue = rest.first();
  EventState().DroppedFiles = ArrayToList(rest);
  RunWindowEvent(QStringLiteral("にドラッグ＆ドロップ"));
}

void CloseByProgram(KivWindow* window) {
  if (!window) return;
  window->ClosingByProgram = true;
  window->close();
  if (QPointer<KivWindow>(window)) window->ClosingByProgram = false;
}

void KivWindow::closeEvent(QCloseEvent* e) {
  const bool byProgram = ClosingByProgram;
  ClosingByProgram = false;
  QueryUnload(e, byProgram);
  if (!e->isAccepted()) return;
  QMainWindow::closeEvent(e);
  if (!e->isAccepted()) return;
  ReleaseProps();
  // the plug-ins of the window's host panels are listed under the panels' tags
  for (const QPointer<KivObject>& panel : families_.value(QStringLiteral("Picture2")))
    if (panel && panel->Index() > 0 && !panel->Tag().isEmpty()) Objects().WindowList.Remove(ObjectNameKey(panel->Tag()));
  WindowGone(this);
  UnloadClosed();
}

// A closed window unloads with its controls: its timers stop at once, since
// the window itself goes only once no procedure runs any more.
void KivWindow::UnloadClosed() {
  // a host's own window stays the host's, for its next run too
  if (!MadeByRun) return;
  unloaded_ = true;
  for (QTimer* t : findChildren<QTimer*>()) t->stop();
  deleteLater();
}

void KivWindow::QueryUnload(QCloseEvent* e, bool byProgram) {
  KIVEngine& eng = KIV();
  ObjectState& s = Objects();
  QPointer<KivWindow> self(this);
  RunWindowEvent(QStringLiteral("を閉じる"));
  if (!self) return;
  // the program's own close is never refused, and a 閉じない its procedure ran does not wait for the next one
  if (byProgram) s.RefuseClose = false;
  if (!byProgram && s.RefuseClose) {
    s.RefuseClose = false;
    e->ignore();
    return;
  }
  e->accept();
  if (MenuhWnd != 0) WindowSide().DestroyMenus(this);
  // the last window going ends the run, whoever closes it; an idle engine has no run to end
  if (eng.EngineState != 1 && s.WindowCount <= 2 && this != s.MainWindow) eng.StopFlag = true;
}

// ------------------------------------------------------------------ resize

void KivWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  ScheduleResize();
}

void KivWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) ScheduleResize();
  // the window the user brings to the front is the one statements address; no procedure runs
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && this != Objects().MainWindow)
    KIV().CurrentWindow = this;
}

// A maximise is a resize and a state change: one report for both.
void KivWindow::ScheduleResize() {
  if (resizePending_) return;
  resizePending_ = true;
  QPointer<KivWindow> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->resizePending_ = false;
    self->ReportResize();
  });
}

void KivWindow::InnerAreaResized() {
  if (!isVisible()) return;
  RelayoutAnchors(canvas_);
  ScheduleResize();
}

// The inner area is what the window reports: a menu bar that comes or goes
// resizes it as a new outer size does. Its anchors were laid out already.
void KivWindow::ReportResize() {
  if (!isVisible()) return;
  const Qt::WindowStates state = windowState();
  const QSize inner = canvas_->size();
  if (state == reportedState_ && inner == reportedSize_) return;
  // a maximise changes the state first: its resize follows, and is reported with it
  if ((state & Qt::WindowMaximized) && !(reportedState_ & Qt::WindowMaximized) && inner == reportedSize_) return;
  reportedState_ = state;
  reportedSize_ = inner;
  QPointer<KivWindow> self(this);
  if (windowState() & Qt::WindowMaximized) {
    RunWindowEvent(QStringLiteral("が最大化"));
    if (self) RunWindowEvent(QStringLiteral("の大きさが変わる"));
  } else if (windowState() & Qt::WindowMinimized) {
    if (!RunWindowEvent(QStringLiteral("が最小化")) && self) RunWindowEvent(QStringLiteral("の大きさが変わる"));
  } else {
    RunWindowEvent(QStringLiteral("の大きさが変わる"));
  }
}

}  // namespace kiv
