/*
 * Writes list items into grid cells, starting at the grid's current cell. Both adders first grow
 * the grid, then let WriteRightwards move the current cell along a row, and last place it for the
 * next addition. The current cell is thus the shared write position, and its starting column must
 * be saved before writing.
 */
#include "objects/gridadder.h"

#include <climits>

#include "engine/core.h"
#include "engine/listtext.h"
#include "objects/itemadders.h"
#include "window/gridobject.h"

namespace kiv {

namespace {

GridModel* CellsOf(KivObject* obj) {
  auto* grid = qobject_cast<KivGridObject*>(obj);
  return grid ? &grid->Cells() : nullptr;
}

// The cells go into the current row, the current cell moving one column
// right after each.
void WriteRightwards(GridModel& cells, const QStringList& items) {
  for (const QString& item : items) {
    // The write and the move are guarded separately, so one failing cell does not stop those after
    // it.
    SkipFailure([&] { cells.SetText(cells.Row(), cells.Col(), item); });
    SkipFailure([&] { cells.SetCol(cells.Col() + 1); });
  }
}

void GrowColumns(GridModel& cells, qint64 needed) {
  SkipFailure([&] {
    // Columns are only added, never removed; the 64-bit sum is capped before it is narrowed to
    // int.
    if (cells.Cols() < needed) cells.SetCols(int(std::min<qint64>(needed, INT_MAX)));
  });
}

}  // namespace

void AddGridRow(KivObject* obj, const ItemAddition& a) {
  GridModel* cells = CellsOf(obj);
  if (!cells) return;
  QString item = a.item;
  const QStringList items = ListToArray(item);
  SkipFailure([&] {
    if (cells->Row() + 1 == cells->Rows()) cells->SetRows(cells->Rows() + 1);
  });
  // Three items from column 1 need four columns, since columns count from 0.
  const int c0 = cells->Col();
  GrowColumns(*cells, qint64(c0) + items.size());
  WriteRightwards(*cells, items);
  // With 5 rows and the current row 4, the grid grew to 6, the cells went into row 4, and row 5
  // becomes current.
  SkipFailure([&] { cells->SetRow(cells->Rows() - 1); });
  SkipFailure([&] { cells->SetCol(c0); });
}

void AddGridRows(KivObject* obj, const ItemAddition& a) {
  GridModel* cells = CellsOf(obj);
  if (!cells) return;
  const QStringList lines = a.item.split(QStringLiteral("\r\n"));
  const int r0 = cells->Row(), c0 = cells->Col();
  SkipFailure([&] {
    // Three lines from row 2 need 5 rows. A trailing CRLF yields one more, empty line, which
    // counts too.
    if (cells->Rows() < qint64(r0) + lines.size()) {
      cells->SetRows(int(std::min<qint64>(qint64(r0) + lines.size(), INT_MAX)));
      cells->SetRow(r0);
    }
  });
  for (QString line : lines) {
    const QStringList items = ListToArray(line);
    GrowColumns(*cells, qint64(c0) + items.size());
    // The previous line left the current cell to the right, so each line goes back to the starting
    // column.
    SkipFailure([&] { cells->SetCol(c0); });
    WriteRightwards(*cells, items);
    // the last row keeps the current cell: there is none below
    SkipFailure([&] { cells->SetRow(cells->Row() + 1); });
  }
}

}  // namespace kiv
