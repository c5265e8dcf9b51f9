// The Qt mirror of a window's menus: what the entries' settings leave on the
// menu bar's actions, and the tear-down of a prepared window's menus.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "menus/menus.h"
#include "platform/dialogs.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

class MenuMirror : public HeadlessEngineTest {
 protected:
  // The lines run as a real program, and the window current afterwards is returned. It is null if
  // the program left none, so callers assert on it before use.
  static KivWindow* Run(const QStringList& lines) {
    KIVEngine& e = KIV();
    e.Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false);
    return e.CurrentWindow.data();
  }
  // The first action with exactly this text is returned, or null if there is none. The text
  // includes the tab and key column.
  static QAction* ByText(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions)
      if (a->text() == text) return a;
    return nullptr;
  }
};

// A leading > opens a level under its entry and < closes it, adding no entry itself. The result is
// six entries: the menu, four items including the separator, and one item inside the submenu. ［タブ］
// becomes the tab before the key text.
const QStringList kFileMenu = {
    QStringLiteral("ウィンドウ１を作る"),
    QStringLiteral("メニュー「ファイル」を使う"),
    QStringLiteral("サブメニュー「開く」を使う"),
    QStringLiteral("サブメニュー「保存［タブ］Ctrl+S」を使う"),
    QStringLiteral("サブメニュー「-」を使う"),
    QStringLiteral("サブメニュー「>最近」を使う"),
    QStringLiteral("サブメニュー「メモ」を使う"),
    QStringLiteral("サブメニュー「<」を使う"),
};

}  // namespace

TEST_F(MenuMirror, ActionsFollowTheEntries) {
  QTemporaryDir dir;
  const QString icon = dir.filePath(QStringLiteral("i.png"));
  // A real picture is written because the icon check below needs a file that loads.
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(icon));
  QStringList lines = kFileMenu;
  // Entries are still addressed by the name they were made with: 開く stays in the path after its
  // name has become 開ける. Hiding comes before renaming and showing after it, so the settings must
  // survive while the action is hidden.
  lines << QStringLiteral("メニューのファイルの開くのチェックは　1")
        << QStringLiteral("メニューのファイルの保存の有効は　0")
        << QStringLiteral("メニューのファイルの最近の表示は　0")
        << QStringLiteral("メニューのファイルの開くの表示は　0")
        << QStringLiteral("メニューのファイルの開くの名前は　「開ける」")
        << QStringLiteral("メニューのファイルの開くの表示は　1")
        << QStringLiteral("メニューのファイルの開くのショートカットキーは　「CTRL+O」")
        << QStringLiteral("メニューのファイルの開くのアイコンは　「") + icon + QStringLiteral("」")
        << QStringLiteral("メニュー「表示」を使う") << QStringLiteral("メニューのファイルの表示は　0")
        << QStringLiteral("メニューの表示の名前は　「見る」") << QStringLiteral("メニューのファイルの表示は　1");
  KivWindow* w = Run(lines);
  ASSERT_NE(w, nullptr);
  auto* bar = qobject_cast<QMenuBar*>(w->menuWidget());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isNativeMenuBar());
  // a menu renamed while the one before it was hidden is still itself
  ASSERT_EQ(bar->actions().size(), 2);
  // The second menu was renamed while the first was hidden, so a position counted over visible
  // menus alone would have hit the wrong one.
  EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("見る"));
  EXPECT_TRUE(bar->actions()[0]->isVisible());
  QMenu* file = bar->actions().first()->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), QStringLiteral("ファイル"));
  const QList<QAction*> items = file->actions();
  // The separator and the submenu each count as one action; the item inside the submenu belongs to
  // that submenu's own list.
  ASSERT_EQ(items.size(), 4);
  // renamed while hidden, given a key: still checked, with the key's column and the icon
  QAction* open = items[0];
  // Qt shows the text after a tab in the shortcut column, so the key is part of the action's text.
  EXPECT_EQ(open->text(), QStringLiteral("開ける\tCTRL+O"));
  EXPECT_TRUE(open->isVisible());
  EXPECT_TRUE(open->isCheckable());
  EXPECT_TRUE(open->isChecked());
  EXPECT_FALSE(open->icon().isNull());
  EXPECT_EQ(items[1]->text(), QStringLiteral("保存\tCtrl+S"));
  EXPECT_FALSE(items[1]->isEnabled());
  // This entry was never given a check, so it must not become checkable, which would show an empty
  // box.
  EXPECT_FALSE(items[1]->isCheckable());
  EXPECT_TRUE(items[2]->isSeparator());
  ASSERT_NE(items[3]->menu(), nullptr);
  // Hiding the submenu's entry leaves its popup and the items in it in place.
  EXPECT_FALSE(items[3]->isVisible());
  EXPECT_NE(ByText(items[3]->menu()->actions(), QStringLiteral("メモ")), nullptr);
  // Qt toggles a checkable action when it fires; the entry's check stands
  open->trigger();
  EXPECT_TRUE(open->isChecked());
}

TEST_F(MenuMirror, ClosingAPreparedWindowTearsItsMenusDown) {
  QStringList lines = kFileMenu;
  lines << QStringLiteral("メニューのファイルの最近の表示は　0");
  KivWindow* w = Run(lines);
  ASSERT_NE(w, nullptr);
  const QList<KivMenuEntryObject*> entries = MenuEntries(w);
  ASSERT_EQ(entries.size(), 6);
  // Identifiers run upward in the order the entries were made, submenu items included: the sixth
  // is 20480 + 5.
  EXPECT_EQ(entries[0]->MenuID, 20480);
  EXPECT_EQ(entries[5]->MenuID, 20485);
  EXPECT_EQ(entries[5]->TreePath, QStringLiteral("ファイルの最近のメモ"));
  // The guarded pointer turns null when the popup is deleted, which is how the last check sees it
  // go. Entry 4 is the submenu the program hid.
  QPointer<QMenu> hidden = entries[4]->Popup();
  ASSERT_TRUE(hidden);
  // The first call must do nothing, as the window has not been prepared; the same call after
  // PrepareFormMenu does the work.
  DestroyFormMenu(w);
  EXPECT_NE(w->MenuhWnd, 0u) << "a window never prepared keeps its menus";
  PrepareFormMenu(w);
  EXPECT_TRUE(w->Hooked);
  DestroyFormMenu(w);
  EXPECT_EQ(w->MenuhWnd, 0u);
  EXPECT_TRUE(MenuEntries(w).isEmpty());
  EXPECT_FALSE(w->Hooked);
  // The bar is hidden, not taken off the window, so menuWidget still returns it.
  EXPECT_TRUE(w->menuWidget()->isHidden());
  // Objects released with deleteLater go only when their deferred delete is processed. No event
  // loop runs here, so those events are sent by hand before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(hidden) << "hidden popups go too";
}

TEST_F(MenuMirror, SystemMenuCommandsTakeTheFrameButtons) {
  KivWindow w;
  // The hints are set explicitly so that each one is there to be removed. The minimise and
  // maximise pair is two separate flags, and each command must clear just its own.
  w.setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  RemoveSystemMenuItem(&w, 61488);
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  RemoveSystemMenuItem(&w, 61472);
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  RemoveSystemMenuItem(&w, 61536);  // SC_CLOSE is not one of them
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}
