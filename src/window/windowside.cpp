#include "window/windowside.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <vector>

#include "engine/engine.h"
#include "engine/subsystems.h"
#include "objects/dispatch.h"
#include "objects/state.h"
#include "window/canvas.h"

namespace kiv {

void WindowGone(KivWindow* window) {
  if (!engine_detail::g_engine || !Subsystems().Objects.MainWindow.data()) return;
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  KivWindow* main = s.MainWindow == window ? nullptr : s.MainWindow.data();
  const QString key = s.WindowList.KeyOf(window->Facade());
  if (!key.isEmpty()) {
    s.WindowList.Remove(key);
    if (s.WindowCount > 1) --s.WindowCount;
  }
  ForgetSettingHandler(window->Facade());
  if (!e.CurrentWindow || e.CurrentWindow == window) e.CurrentWindow = main;
  QPointer<QWidget>& canvas = EventState().TurtleCanvas;
  if (!canvas || canvas == window->Canvas() || window->isAncestorOf(canvas))
    canvas = main ? main->Canvas() : nullptr;
}

// Closes the windows of the previous run from a snapshot, running none of
// their procedures, and frees them with the objects that had no window.
void UnloadPreviousWindows() {
  ObjectState& s = Objects();
  QList<QPointer<QObject>> old;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* k = qobject_cast<KivWindow*>(w); k && k->MadeByRun) old << w;
  for (QObject* o : {static_cast<QObject*>(s.DialogObject.data()), static_cast<QObject*>(s.PrinterObject.data()),
                     static_cast<QObject*>(s.DriveObject.data())})
    if (o) old << o;
  s.MainWindow = nullptr;  // a window going now leaves CurrentWindow alone
  for (const QPointer<QObject>& o : old) {
    if (!o) continue;
    if (auto* w = qobject_cast<QWidget*>(o.data())) w->hide();
    o->deleteLater();
  }
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


void StartWindowObjects() {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  if (!e.HostedMode) {
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    auto* main = new KivWindow();
    main->MadeByRun = true;
    e.CurrentWindow = main;
    s.MainWindow = main;
  }
  KivWindow* current = e.CurrentWindow.data();
  EventState().TurtleCanvas = current ? current->Canvas() : nullptr;
  EventState().InputState = InputStateRecord();
}

namespace {

// Our own top-level window with exactly this title, else one beginning with it.
QWidget* OwnWindowTitled(const QString& title, bool prefix) {
  const QWidgetList all = QApplication::topLevelWidgets();
  for (QWidget* w : all)
    if (w->windowTitle() == title) return w;
  if (prefix)
    for (QWidget* w : all)
      if (!title.isEmpty() && w->windowTitle().startsWith(title)) return w;
  return nullptr;
}

}  // namespace

bool CloseOwnWindowTitled(const QString& title) {
  QWidget* w = OwnWindowTitled(title, false);
  if (w) QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
  return w;
}

bool ActivateOwnWindowTitled(const QString& title) {
  QWidget* w = OwnWindowTitled(title, true);
  if (!w) return false;
  w->raise();
  w->activateWindow();
  return true;
}

void ShowPausedWindow() {
  KivWindow* w = KIV().CurrentWindow.data();
  if (w && w->isVisible()) w->show();
}

namespace {

// The arguments the GUI application is made with: those of the application
// it replaces, kept for the process's life as Qt asks.
struct ApplicationArguments {
  int argc = 0;
  std::vector<QByteArray> texts;
  std::vector<char*> argv;
};

}  // namespace

}  // namespace kiv

// The engine started as a Qt Core application; Qt makes a GUI application
// only in place of it. Nothing of the window side has run yet, so nothing of
// the old application is still in use but what it shares with every one
// (the application's name, its attributes).
extern "C" __attribute__((visibility("default"))) void kiv_window_open() {
  using namespace kiv;
  static ApplicationArguments args;
  QCoreApplication* old = QCoreApplication::instance();
  const QStringList given = old ? old->arguments() : QStringList{QStringLiteral("kivscript")};
  for (const QString& a : given) args.texts.push_back(a.toLocal8Bit());
  for (QByteArray& t : args.texts) args.argv.push_back(t.data());
  args.argv.push_back(nullptr);
  args.argc = int(args.texts.size());
  delete old;
  new QApplication(args.argc, args.argv.data());
  // as at the start of a run: a failing step is skipped (the opening is not
  // the place to report it)
  SkipFailure([] { StartWindowObjects(); });
}
