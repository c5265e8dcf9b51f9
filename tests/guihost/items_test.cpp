// The host's clicks on items and menu entries, on small windows of plain Qt
// widgets as the rich controls and menus will hold them.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "guihost/items.h"

using namespace kiv;

TEST(HostItems, PlainCaptions) {
  EXPECT_EQ(PlainCaption(QStringLiteral("&File")), QStringLiteral("File"));
  // The text is cut at the tab first, which leaves A&&B; the doubled mark then gives one & and its
  // second half is skipped.
  EXPECT_EQ(PlainCaption(QStringLiteral("A&&B\tCtrl+B")), QStringLiteral("A&B"));
  // Only the mark goes and the parentheses stay, so the menu test below writes ファイル(F) for a menu
  // made as ファイル(&F).
  EXPECT_EQ(PlainCaption(QStringLiteral("開く(&O)\tCtrl+O")), QStringLiteral("開く(O)"));
}

// Each kind is picked by a real click: the widget's own signal says which item.
TEST(HostItems, SelectClicksTheItemOfEachKind) {
  EnsureApplication();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget;
  list->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("赤"), QStringLiteral("青")});
  auto* tabs = new QTabBar;
  tabs->addTab(QStringLiteral("&表"));
  tabs->addTab(QStringLiteral("裏"));
  auto* pages = new QTabWidget;
  pages->addTab(new QWidget, QStringLiteral("一頁"));
  pages->addTab(new QWidget, QStringLiteral("二頁"));
  auto* bar = new QToolBar;
  // A toolbar has no current item to look at afterwards, so a counter on the action's signal shows
  // that the click reached the button.
  int opened = 0;
  bar->addAction(QStringLiteral("新規"));
  QObject::connect(bar->addAction(QStringLiteral("開く")), &QAction::triggered, [&] { ++opened; });
  auto* tree = new QTreeWidget;
  // The node starts collapsed, and a row beneath a closed parent has no rectangle to click; 親\子 is
  // reached below because IndexOf expands 親 on its way.
  auto* top = new QTreeWidgetItem(tree, {QStringLiteral("親")});
  new QTreeWidgetItem(top, {QStringLiteral("子")});
  auto* grid = new QTableWidget(3, 3);
  // a rich control holds its Qt view inside a widget of its own
  auto* wrapped = new QWidget;
  // No layout manages the inner list, so it gets its size by hand, and the wrapper's minimum size
  // keeps room for it.
  auto* inner = new QListWidget(wrapped);
  inner->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
  inner->resize(100, 60);
  wrapped->setMinimumSize(100, 60);
  for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(combo), static_cast<QWidget*>(tabs),
                     static_cast<QWidget*>(pages), static_cast<QWidget*>(bar), static_cast<QWidget*>(tree),
                     static_cast<QWidget*>(grid), wrapped})
    layout->addWidget(w);
  // The clicks go to the centres of item rectangles and SelectInToolBar wants a visible button, so
  // the window must be shown and laid out before the first SelectItem.
  window.resize(300, 900);
  window.show();
  QApplication::processEvents();

  EXPECT_EQ(SelectItem(list, QStringLiteral("二")), QString());
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(SelectItem(combo, QStringLiteral("青")), QString());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(SelectItem(tabs, QStringLiteral("裏")), QString());
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(SelectItem(tabs, QStringLiteral("表")), QString()) << "the mnemonic is not part of the caption";
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(SelectItem(pages, QStringLiteral("二頁")), QString());
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(SelectItem(bar, QStringLiteral("開く")), QString());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(SelectItem(tree, QStringLiteral("親\\子")), QString()) << "the closed parent is opened first";
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("子"));
  // The grid has no fixedCells property, which reads as 0, so 2,1 is row 2 and column 1 counted
  // from 0. Its cells hold no text and need none, since they are found by number.
  EXPECT_EQ(SelectItem(grid, QStringLiteral("2,1")), QString());
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(SelectItem(wrapped, QStringLiteral("乙")), QString());
  EXPECT_EQ(inner->currentRow(), 1);
  // The window itself holds no items, so the search takes the first child that does: the list,
  // which went into the layout first.
  EXPECT_EQ(SelectItem(&window, QStringLiteral("三")), QString()) << "the first widget with items";
  EXPECT_EQ(list->currentRow(), 2);

  // The message repeats the item as it was written: 親\孫 fails at its second part but is named
  // whole, and 5,5 gives no valid index in a grid of 3 by 3.
  const struct {
    QWidget* w;
    const char16_t* item;
    const char* problem;
  } missing[] = {
      {list, u"四", "no item «四»"},     {combo, u"緑", "no item «緑»"},
      {tabs, u"横", "no item «横»"},     {bar, u"保存", "no item «保存»"},
      {tree, u"親\\孫", "no item «親\\孫»"}, {grid, u"5,5", "no item «5,5»"},
  };
  for (const auto& m : missing)
    EXPECT_EQ(SelectItem(m.w, QString::fromUtf16(m.item)), QString::fromUtf8(m.problem)) << m.problem;
  // A control without items gives this fixed text instead of naming the item; the event player
  // compares with it to choose its own message.
  QLabel label(QStringLiteral("ラベル"));
  EXPECT_EQ(SelectItem(&label, QStringLiteral("一")), QStringLiteral("no items"));
}

TEST(HostItems, MenuEntriesAreClickedThroughTheirPopup) {
  EnsureApplication();
  QMainWindow window;
  QStringList log;
  // menuWidget() is still null here; the menuBar() call on the next line creates the bar, so this
  // check can't move below it.
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル")}), QStringLiteral("no item «ファイル»")) << "no menu bar";
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  QAction* open = file->addAction(QStringLiteral("開く\tCtrl+O"));
  QObject::connect(open, &QAction::triggered, [&] { log << QStringLiteral("開く"); });
  QObject::connect(file, &QMenu::triggered, [&](QAction* a) { log << QStringLiteral("menu:") + PlainCaption(a->text()); });
  QMenu* recent = file->addMenu(QStringLiteral("最近"));
  QObject::connect(recent->addAction(QStringLiteral("a.txt")), &QAction::triggered, [&] { log << QStringLiteral("a.txt"); });
  QAction* off = file->addAction(QStringLiteral("閉じる"));
  off->setEnabled(false);
  QAction* help = window.menuBar()->addAction(QStringLiteral("ヘルプ"));
  QObject::connect(help, &QAction::triggered, [&] { log << QStringLiteral("ヘルプ"); });
  window.setCentralWidget(new QWidget);
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();

  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル(F)"), QStringLiteral("開く")}), QString());
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル(F)"), QStringLiteral("最近"), QStringLiteral("a.txt")}), QString());
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ヘルプ")}), QString());
  // file reports 開く before the action's own handler runs. Nothing from file stands beside a.txt,
  // because ClickMenu opens 最近 directly and clicks in that popup alone.
  EXPECT_EQ(log, QStringList({QStringLiteral("menu:開く"), QStringLiteral("開く"), QStringLiteral("a.txt"),
                              QStringLiteral("ヘルプ")}));
  EXPECT_FALSE(file->isVisible()) << "the popup closes after the click";
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル(F)"), QStringLiteral("閉じる")}),
            QStringLiteral("disabled «ファイル(F) 閉じる»"));
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル(F)")}), QStringLiteral("no item «ファイル(F)»"))
      << "a menu, not an entry";
  EXPECT_EQ(ClickMenu(&window, {QStringLiteral("ファイル(F)"), QStringLiteral("保存")}),
            QStringLiteral("no item «ファイル(F) 保存»"));
  // Still the four entries from above: the disabled entry, the bare menu and the unknown caption
  // triggered nothing.
  EXPECT_EQ(log.size(), 4);
}
