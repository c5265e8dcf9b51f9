#include "guihost/items.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QtTest/QTest>

namespace kiv {

namespace {

QString NoItem(const QString& item) { return QStringLiteral("no item «%1»").arg(item); }

bool HoldsItems(QWidget* w) {
  return qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w) ||
         qobject_cast<QToolBar*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// The control itself, else its first child with items (a rich control wraps Qt's).
QWidget* ItemsOf(QWidget* control) {
  if (HoldsItems(control)) return control;
  for (QWidget* child : control->findChildren<QWidget*>())
    if (HoldsItems(child)) return child;
  return nullptr;
}

QString Click(QWidget* target, const QPoint& p) {
  QTest::mouseClick(target, Qt::LeftButton, {}, p);
  return QString();
}

QModelIndex RowByText(const QAbstractItemModel* m, const QModelIndex& parent, const QString& text) {
  for (int r = 0; r < m->rowCount(parent); ++r) {
    const QModelIndex i = m->index(r, 0, parent);
    if (i.data(Qt::DisplayRole).toString() == text) return i;
  }
  return QModelIndex();
}

// A grid cell "r,c"; a tree node by its path, the nodes above it opened; else a row by its text.
QModelIndex IndexOf(QAbstractItemView* view, const QString& item) {
  const QAbstractItemModel* m = view->model();
  if (!m) return QModelIndex();
  const QModelIndex root = view->rootIndex();
  static const QRegularExpression cell(QStringLiteral("^(\\d+),(\\d+)$"));
  if (qobject_cast<QTableView*>(view)) {
    const QRegularExpressionMatch rc = cell.match(item);
    // a grid that shows its fixed row and column as headers names its cells as the program does
    const int fixed = view->property("fixedCells").toInt();
    if (rc.hasMatch()) return m->index(rc.captured(1).toInt() - fixed, rc.captured(2).toInt() - fixed, root);
  }
  auto* tree = qobject_cast<QTreeView*>(view);
  if (!tree) return RowByText(m, root, item);
  QModelIndex at = root;
  for (const QString& part : item.split(u'\\')) {
    if (at != root) tree->expand(at);
    at = RowByText(m, at, part);
    if (!at.isValid()) return at;
  }
  return at;
}

// The press, release, double click and release a window system gives.
QString ClickAt(QWidget* target, const QPoint& p, Qt::MouseButton button, bool twice) {
  QPointer<QWidget> t = target;
  QTest::mouseClick(target, button, {}, p);
  if (!twice) return QString();
  if (t) QTest::mouseDClick(t.data(), button, {}, p);
  if (t) QTest::mouseRelease(t.data(), button, {}, p);
  return QString();
}

// A control that places its own items answers ItemRect(item): the item's
// rectangle on the control's surface (its viewport), opened and scrolled to;
// empty when there is no such item. False when the control has no ItemRect.
bool ItemRectOf(QWidget* control, const QString& item, QRect& r) {
  return QMetaObject::invokeMethod(control, "ItemRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                   Q_ARG(QString, item));
}

QWidget* SurfaceOf(QWidget* control) {
  auto* area = qobject_cast<QAbstractScrollArea*>(control);
  return area ? area->viewport() : control;
}

QString SelectInView(QAbstractItemView* view, const QString& item) {
  const QModelIndex i = IndexOf(view, item);
  if (!i.isValid()) return NoItem(item);
  view->scrollTo(i);
  const QRect r = view->visualRect(i);
  if (r.isEmpty()) return NoItem(item);
  return Click(view->viewport(), r.center());
}

// 「3番目」: the third item, counted from 1; 0 for any other text.
int PositionOf(const QString& item) {
  if (!item.endsWith(QStringLiteral("番目"))) return 0;
  bool ok = false;
  const int n = item.chopped(2).toInt(&ok);
  return ok && n > 0 ? n : 0;
}

QString SelectInTabs(QTabBar* tabs, const QString& item) {
  if (const int n = PositionOf(item))
    return n <= tabs->count() ? Click(tabs, tabs->tabRect(n - 1).center()) : NoItem(item);
  for (int i = 0; i < tabs->count(); ++i)
    if (PlainCaption(tabs->tabText(i)) == item) return Click(tabs, tabs->tabRect(i).center());
  return NoItem(item);
}

QString SelectInToolBar(QToolBar* bar, const QString& item) {
  const QList<QAction*> actions = bar->actions();
  const int n = PositionOf(item);
  for (int i = 0; i < actions.size(); ++i) {
    QAction* a = actions[i];
    if (n && i + 1 != n) continue;
    if (!n && PlainCaption(a->text()) != item && PlainCaption(a->iconText()) != item) continue;
    QWidget* button = bar->widgetForAction(a);
    if (!button || !button->isVisible()) return NoItem(item);
    return Click(button, button->rect().center());
  }
  return NoItem(item);
}

// The combo box's popup is the platform's: the line is picked as the popup would.
QString SelectInCombo(QComboBox* combo, const QString& item) {
  const int i = combo->findText(item);
  if (i < 0) return NoItem(item);
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  return QString();
}

QAction* ActionByCaption(const QList<QAction*>& actions, const QString& caption) {
  for (QAction* a : actions)
    if (!a->isSeparator() && a->isVisible() && PlainCaption(a->text()) == caption) return a;
  return nullptr;
}

}  // namespace

QString PlainCaption(const QString& text) {
  const QString shown = text.section(u'\t', 0, 0);
  QString out;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown[i] != u'&') {
      out += shown[i];
    } else if (i + 1 < shown.size() && shown[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

QString ClickItem(QWidget* control, const QString& item, Qt::MouseButton button, bool twice) {
  QRect r;
  if (!control || !ItemRectOf(control, item, r)) return QStringLiteral("no items");
  if (r.isEmpty()) return NoItem(item);
  return ClickAt(SurfaceOf(control), r.center(), button, twice);
}

QString SelectItem(QWidget* control, const QString& item) {
  QRect r;
  if (control && ItemRectOf(control, item, r)) return r.isEmpty() ? NoItem(item) : Click(SurfaceOf(control), r.center());
  QWidget* w = control ? ItemsOf(control) : nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return SelectInCombo(combo, item);
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return SelectInTabs(tabs->tabBar(), item);
  if (auto* tabs = qobject_cast<QTabBar*>(w)) return SelectInTabs(tabs, item);
  if (auto* bar = qobject_cast<QToolBar*>(w)) return SelectInToolBar(bar, item);
  if (auto* view = qobject_cast<QAbstractItemView*>(w)) return SelectInView(view, item);
  return QStringLiteral("no items");
}

QString ClickMenu(QMainWindow* window, const QStringList& path) {
  auto* bar = window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
  const QString whole = path.join(u' ');
  if (!bar || path.isEmpty()) return NoItem(whole);
  QList<QAction*> actions = bar->actions();
  QMenu* popup = nullptr;
  QAction* entry = nullptr;
  for (qsizetype i = 0; i < path.size(); ++i) {
    entry = ActionByCaption(actions, path[i]);
    if (!entry) return NoItem(whole);
    if (!entry->isEnabled()) return QStringLiteral("disabled «%1»").arg(whole);
    if (i + 1 == path.size()) break;
    if (!entry->menu()) return NoItem(whole);
    popup = entry->menu();
    actions = popup->actions();
  }
  if (entry->menu()) return NoItem(whole);
  if (!popup) return Click(bar, bar->actionGeometry(entry).center());
  // the popup that holds the entry opens where its bar entry is, and the entry is clicked
  popup->popup(bar->mapToGlobal(bar->rect().bottomLeft()));
  if (!popup->isVisible()) return NoItem(whole);
  return Click(popup, popup->actionGeometry(entry).center());
}

}  // namespace kiv
