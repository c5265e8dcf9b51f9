// 移動開始: the window (or control) follows the mouse until its button is
// released, as if its caption were dragged. Used from a button-down procedure.
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "commands/windowcmds.h"
#include "engine/engine.h"
#include "objects/lookup.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

bool LeftButtonDown() { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }

// Our own loop where the platform offers no system move: the widget keeps
// its offset from the cursor; the loop ends when the button is up.
void FollowMouse(QWidget* widget, bool moveWidget) {
  QPointer<QWidget> w = widget;
  const QPoint grip = QCursor::pos() - (w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0)));
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (!w || !LeftButtonDown() || KIV().StopFlag) {
      loop.quit();
      return;
    }
    if (!moveWidget) return;
    const QPoint topLeft = QCursor::pos() - grip;
    w->move(w->isWindow() || !w->parentWidget() ? topLeft : w->parentWidget()->mapFromGlobal(topLeft));
  });
  tick.start(10);
  loop.exec();
}

}  // namespace

void CmdStartDrag(StatementRecord& rec) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  KivObject* obj = FindObjectNamed(rec.WoArg, false);
  if (!obj) return;
  QWidget* target = obj->AsWindow() ? static_cast<QWidget*>(obj->AsWindow()) : obj->Widget();
  if (!target || !LeftButtonDown()) return;
  QWindow* handle = target->isWindow() ? target->windowHandle() : nullptr;
  const bool systemMove = handle && handle->startSystemMove();
  FollowMouse(target, !systemMove);
}

}  // namespace kiv
