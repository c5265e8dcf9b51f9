/*
 * Turns the words a script writes for a list view into a widget and a point, and leaves the
 * clicking to the caller. ListViewItemAt sends 見出しの and カラムの items to HeaderAt and finds rows
 * itself; both fill target and at only when they return an empty string.
 */
#include "guihost/listviewitems.h"

#include <QHeaderView>

#include "window/listview.h"

namespace kiv {

namespace {

QString NoItem(const QString& item) { return QStringLiteral("no item «%1»").arg(item); }

// <n>番目 → n − 1; anything else −1.
int PositionOf(const QString& part) {
  // 3番目 gives 2. 0番目 gives −1, the same as text that is no position.
  if (!part.endsWith(QStringLiteral("番目"))) return -1;
  bool ok = false;
  const int n = part.left(part.size() - 2).toInt(&ok);
  return ok ? n - 1 : -1;
}

QString HeaderAt(KivListView* lv, const QString& part, QWidget*& target, QPoint& at) {
  int c = PositionOf(part);
  if (c < 0) c = lv->ColumnOfKey(part);
  QHeaderView* h = lv->DetailView()->header();
  if (c < 0 || c >= lv->ColumnCount()) return NoItem(part);
  if (!h->isVisible()) return QStringLiteral("hidden «%1»").arg(part);
  target = h->viewport();
  at = QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
  return QString();
}

}  // namespace

bool IsListView(const QWidget* control) { return qobject_cast<const KivListView*>(control); }

QString ListViewItemAt(QWidget* control, const QString& item, QWidget*& target, QPoint& at) {
  auto* lv = qobject_cast<KivListView*>(control);
  if (!lv) return QStringLiteral("no items");
  for (const QString& head : {QStringLiteral("見出しの"), QStringLiteral("カラムの")})
    if (item.startsWith(head)) return HeaderAt(lv, item.mid(head.size()), target, at);
  // 選択 means the selected row alone: with nothing selected it is not looked up as a row's text.
  int row = item == QStringLiteral("選択") ? lv->SelectedRow() : PositionOf(item);
  if (row < 0 && item != QStringLiteral("選択"))
    for (int r = 0; r < lv->RowCount() && row < 0; ++r)
      if (lv->CellText(r, 0) == item) row = r;
  if (row < 0 || row >= lv->RowCount()) return NoItem(item);
  QAbstractItemView* v = lv->ShownView();
  const QModelIndex i = lv->Model()->index(row, 0);
  // Scrolling comes first, as a row outside the viewport would give a point that no click can
  // reach.
  v->scrollTo(i);
  const QRect r = v->visualRect(i);
  if (r.isEmpty()) return NoItem(item);
  target = v->viewport();
  at = r.center();
  return QString();
}

QWidget* ListViewEditor(QWidget* control) {
  auto* lv = qobject_cast<KivListView*>(control);
  return lv ? lv->OpenEditor() : nullptr;
}

}  // namespace kiv
