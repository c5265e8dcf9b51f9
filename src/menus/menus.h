// The menus a program gives its windows: the entry model (one entry object
// per menu, popup, item and separator, in the window's MenuInfo) and its
// mirror in the window's QMenuBar, QMenus and QActions.
#pragma once
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

#include "media/pictures.h"
#include "window/kivobject.h"

namespace kiv {

class KivWindow;

// One menu entry (xxMenuCls): a program object without a control, never
// registered by name. Its facade hangs on the entry's action (a popup's
// menuAction), so it goes when its menu goes.
class KivMenuEntryObject : public KivObject {
  Q_OBJECT
 public:
  KivMenuEntryObject(QAction* action, QMenu* popup, KivWindow* window);

  quint64 hWnd = 0;  // the serial handle of the entry's own popup; 0 for an item or separator
  int MenuID = 0;
  QPointer<KivMenuEntryObject> Parent;
  int MenuLevel = 0;
  QString Text;
  QString TreePath;
  bool Check = false;
  bool Enable = true;
  bool Visible = true;
  int ShortCutKeyNo = 0;
  int ShortCutKeyShift = 0;
  QString ShortCutKeyName;
  KivPicture Icon;

  QAction* Action() const { return action_; }
  QMenu* Popup() const { return popup_; }
  // What the entry shows: for an item the part after a Tab is the shortcut column.
  QString Caption;
  QIcon ShownIcon;  // the icon made of Icon
  // Puts caption, check, enabled and visible state and icon on the action.
  void Apply();
  // Runs 「<window>の<TreePath>をクリック」.
  void CallEvent(KivWindow* window);

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> popup_;
};

// The builder's state, one for the whole engine.
struct MenuBuildStateRecord {
  int MenuWindowCount = 0;  // windows that got a menu bar during this run
  int BuildLevel = 0;
  std::array<QPointer<KivMenuEntryObject>, 51> ParentStack;
  QStringList PathStack;
  // The slot's entry; none outside 0..50 (an entry made there is in no menu).
  KivMenuEntryObject* Slot(int i) const { return i >= 0 && i <= 50 ? ParentStack[size_t(i)].data() : nullptr; }
};

MenuBuildStateRecord& MenuBuildState();

// 「メニュー…」: a top-level menu on CurrentWindow's bar; none when the stack is full.
KivMenuEntryObject* AddMenu(const QString& text, const QString& alias);
// 「サブメニュー…」: an item, separator or nested popup; none for a closing mark.
KivMenuEntryObject* AddSubMenu(const QString& text, const QString& alias);

// The window's entries in creation order.
QList<KivMenuEntryObject*> MenuEntries(const KivWindow* window);

// Once per window: icons, then the hook.
void PrepareFormMenu(KivWindow* window);
// A click on the entry of the command id.
void RunMenuCommand(int id, KivWindow* window);
// Key-up: the first visible, enabled entry of the key and shift bits runs.
void DispatchMenuShortcut(KivWindow* window, int KeyCode, int Shift);
// Tears a hooked window's menus down.
void DestroyFormMenu(KivWindow* window);
// 待機 prepares every window of the program; the end of a run tears them all down.
void PrepareAllFormMenus();
void DestroyAllFormMenus();
// A run's reset (menus/menurun): the count of windows with menus starts again.
void ResetMenuWindowCount();
// SC_MAXIMIZE (61488) and SC_MINIMIZE (61472) take the button off the frame.
void RemoveSystemMenuItem(KivWindow* window, int command);

// The picture as the entry's icon (grey 191,191,191 at the border is see-through).
void SetMenuItemIcon(KivMenuEntryObject* entry, const KivPicture& picture);
// Re-applies every entry's fields to its action.
void RefreshMenuItems(KivWindow* window);

}  // namespace kiv
