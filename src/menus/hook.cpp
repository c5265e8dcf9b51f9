// The window's menus meet the program: preparation and the hook, clicks and
// shortcut keys running 「<window>の<path>をクリック」, and the tear-down when
// the window closes or the run ends.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/procedures.h"
#include "menus/menus.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"

namespace kiv {

void PrepareFormMenu(KivWindow* window) {
  if (!window || window->MenuhWnd == 0 || window->Hooked) return;
  if (window->IsMenuOwnerDraw) {
    for (KivMenuEntryObject* e : MenuEntries(window))
      if (!e->Icon.IsEmpty()) SkipFailure([&] { SetMenuItemIcon(e, e->Icon); });
    window->IsMenuInitialized = true;
  }
  HookFormProc(window);
  if (QWidget* bar = window->menuWidget()) bar->update();
}

void RunMenuCommand(int id, KivWindow* window) {
  // the first entry of a window is a menu: it sends no command
  if (!window || id <= 20480) return;
  SkipFailure([&] {
    if (auto* e = qobject_cast<KivMenuEntryObject*>(window->MenuInfo.Object(QString::number(id))))
      e->CallEvent(window);
  });
}

void DispatchMenuShortcut(KivWindow* window, int KeyCode, int Shift) {
  if (!window || KeyCode == 0 || MenuBuildState().MenuWindowCount == 0) return;
  for (KivMenuEntryObject* e : MenuEntries(window)) {
    if (!e->Visible || !e->Enable || e->ShortCutKeyNo != KeyCode || e->ShortCutKeyShift != Shift) continue;
    SkipFailure([&] { e->CallEvent(window); });
    return;
  }
}

void KivMenuEntryObject::CallEvent(KivWindow* window) {
  if (!window) return;
  const QString path = TreePath;  // the procedure may tear the menus down
  const QString name = window->WindowName + QStringLiteral("の") + path + QStringLiteral("をクリック");
  const xxCmdData* procedure = FindProcedure(name);
  if (!procedure) return;
  RunProcedureEntry(procedure, window->Facade());
  if (MenuBuildState().MenuWindowCount == 1 && FindProcedure(path + QStringLiteral("をクリック")))
    RaiseErrorText(QStringLiteral("メニューの手順には、必ずウィンドウ名をつけてください。\\n例:%1"), 0,
                   IconExclamation, name);
}

// A click's procedure may close the window from inside its menu's signal:
// the menus go at the next round, off the bar at once.
void DestroyFormMenu(KivWindow* window) {
  if (!window || !window->Hooked) return;
  UnhookFormProc(window);
  auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
  for (KivMenuEntryObject* e : MenuEntries(window)) {
    if (QMenu* popup = e->Popup()) {
      if (bar) bar->removeAction(popup->menuAction());
      popup->deleteLater();
    } else if (QAction* a = e->Action()) {
      a->deleteLater();
    }
  }
  window->MenuInfo.Clear();
  window->MenuCount = 0;
  window->MenuhWnd = 0;
  window->IsMenuOwnerDraw = window->IsMenuInitialized = false;
  if (bar) bar->hide();
}

namespace {

QList<QPointer<KivWindow>> ProgramWindows() {
  ObjectState& s = Objects();
  QList<QPointer<KivWindow>> windows;
  s.WindowList.ForEach([&](const QString&, const KivCollection::Entry& e) {
    if (auto* o = qobject_cast<KivObject*>(e.target.data()); o && o->AsWindow()) windows << o->AsWindow();
  });
  if (s.MainWindow) windows << s.MainWindow;
  return windows;
}

}  // namespace

void PrepareAllFormMenus() {
  for (const QPointer<KivWindow>& w : ProgramWindows())
    if (w) SkipFailure([&] { PrepareFormMenu(w); });
}

void DestroyAllFormMenus() {
  for (const QPointer<KivWindow>& w : ProgramWindows())
    if (w) SkipFailure([&] { DestroyFormMenu(w); });
}

// No system menu to edit: the frame loses the button instead.
void RemoveSystemMenuItem(KivWindow* window, int command) {
  if (!window) return;
  Qt::WindowType hint;
  if (command == 61488) hint = Qt::WindowMaximizeButtonHint;
  else if (command == 61472) hint = Qt::WindowMinimizeButtonHint;
  else return;
  if (!window->windowFlags().testFlag(hint)) return;
  const bool shown = window->isVisible();
  const QRect geometry = window->geometry();
  window->setWindowFlag(hint, false);
  if (shown) {
    window->setGeometry(geometry);
    window->show();
  }
}

}  // namespace kiv
