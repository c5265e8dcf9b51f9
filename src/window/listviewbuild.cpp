// The builders of list-view rows and icons, for 追加, 一覧 and 詳細一覧.
#include <QPointer>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/listtext.h"
#include "window/listview.h"

namespace kiv {

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}  // namespace

void AddListViewRow(KivObject* listView, const QString& rowText, int icon) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  QString text = rowText;
  QStringList cells = ListToArray(text);
  if (cells.isEmpty()) cells << QString();
  lv->HoldSort();
  const int row = lv->AddRow(cells[0], icon);
  lv->SetRowKey(row, cells[0]);  // a key in use: the row stays without one
  const int n = std::min<int>(cells.size() - 1, lv->ColumnCount() - 1);
  for (int j = 1; j <= n; ++j) lv->Cell(row, j)->setText(cells[j]);
  lv->ReleaseSort();
}

void AddListViewLines(KivObject* listView, const QString& text, int icon, bool listMode) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  QStringList rows;
  if (listMode && !text.contains(kLineEnd)) {
    QString items = text;
    rows = ListToArray(items);  // an item holding an escaped comma is a row of several cells
  } else {
    rows = text.split(kLineEnd);
  }
  lv->HoldSort();
  for (const QString& row : rows)
    if (!row.isEmpty()) AddListViewRow(listView, row, icon);
  lv->ReleaseSort();
  // one full repaint of the new rows; the program's events may run meanwhile
  lv->ShownView()->viewport()->update();
  PumpMessages();
}

int AddListViewIcon(KivObject* listView, const QString& pictureSpec) {
  if (pictureSpec.isEmpty() || !ListViewOf(listView)) return 0;
  return 0;
}

void AddListViewPicture(KivObject* listView, const QString& pictureSpec, int slot) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  QObject* list = slot == 0 ? lv->Icons.data() : lv->SmallIcons.data();
  if (!list) Fail(QStringLiteral("ImageList must be initialized before it can be used"));
  (void)pictureSpec;
}

void SetListRowIcon(KivObject* listView, int row, const QString& pictureSpec, int slot) {
  KivListView* lv = ListViewOf(listView);
  QStandardItem* cell = lv ? lv->Cell(row, 0) : nullptr;
  if (!cell) return;
  const int index = pictureSpec.isEmpty() ? 0 : 0;
  cell->setData(index, slot == 0 ? KivListView::IconRole : KivListView::SmallIconRole);
}

}  // namespace kiv
