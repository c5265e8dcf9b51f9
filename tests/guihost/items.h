// What the test host clicks inside a control or a window: an item of a list,
// combo box, tab bar, toolbar, tree, list view or grid, and a menu entry.
#pragma once
#include <QString>
#include <QStringList>
#include <Qt>

class QMainWindow;
class QWidget;

namespace kiv {

// A caption as the user reads it: no mnemonic marks, no shortcut text after a tab.
QString PlainCaption(const QString& text);

// Clicks the item as a user picks it: a list or list-view row by its text, a
// tree node by its path (parts joined by "\"), a grid cell by "r,c", a tab or
// toolbar button by its caption or its position (「2番目」), a combo box line. The control may hold the
// Qt widget with the items as a child. Gives the problem, or "" when done.
QString SelectItem(QWidget* control, const QString& item);

// Clicks (or double-clicks) the item written as a setting names it after the
// control: a tree node by its path or as 「3番目」. Gives the problem, "" when
// done, or "no items" for a control without such items.
QString ClickItem(QWidget* control, const QString& item, Qt::MouseButton button, bool twice);

// Clicks the menu entry at the caption path, through the window's menu bar
// and the popup that holds it. Gives the problem, or "" when done.
QString ClickMenu(QMainWindow* window, const QStringList& path);

}  // namespace kiv
