/*
 * Turns grid cells into text and text back into cells: tables as CRLF lines of comma items,
 * headers, widths and heights as one comma list. The writers hold a QuietWrite for their whole
 * run, so painting stops first and the grid is shown last, even when a failure leaves the
 * function. They treat trouble differently: the table write skips each failing step for good, the
 * list write finishes its steps and then raises the last failure, and the selection write asks the
 * model whether a cell exists before touching it.
 */
#include "settings/gridtables.h"

#include <QPointer>
#include <QStringList>
#include <climits>

#include "engine/core.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "settings/placement.h"
#include "window/gridobject.h"

namespace kiv {

namespace {

// The lines of a table value: none for the empty text; a CRLF at the end
// gives a last, empty line.
QStringList TableLines(const QString& value) {
  // Splitting an empty text would give one empty line. Without this test an empty 一覧 would ask for
  // two rows instead of the header row alone.
  if (value.isEmpty()) return {};
  return value.split(QStringLiteral("\r\n"));
}

// The text is taken by value so that ListToArray works on a copy and the caller's line stays as it
// was.
QStringList Items(QString text) { return ListToArray(text); }

// The write is laid down without a repaint per cell; the grid is shown afterwards.
class QuietWrite {
 public:
  explicit QuietWrite(KivGridObject* grid) : widget_(grid->Grid()), grid_(grid) { widget_->setUpdatesEnabled(false); }
  // Runs during a throw too. QPointer turns null when its object is destroyed, so a grid or widget
  // lost during the write is left alone; a failure of SetVisible is skipped because it must not
  // leave a destructor.
  ~QuietWrite() {
    if (!widget_) return;
    widget_->setUpdatesEnabled(true);
    if (grid_) SkipFailure([&] { grid_->SetVisible(true); });
  }

 private:
  QPointer<QWidget> widget_;
  QPointer<KivGridObject> grid_;
};

qint32 TwipsOfPixels(double px) { return Whole32(px * 15); }

void WriteListItem(GridModel& cells, GridList list, int n, const QString& item) {
  switch (list) {
    case GridList::Headers:
      if (n < cells.Cols()) cells.SetText(0, n, item);
      break;
    case GridList::HeaderWidths:
      if (n < cells.Cols()) cells.SetColWidth(n, TwipsOfPixels(ToNumber(item)));
      break;
    case GridList::Items:
      // Item 0 belongs to row 1, below the corner: with three rows, items 0 and 1 are written and
      // item 2 is dropped.
      if (n + 1 < cells.Rows()) cells.SetText(n + 1, 0, item);
      break;
    case GridList::ItemHeights:
      if (n < cells.Rows()) cells.SetRowHeight(n, TwipsOfPixels(ToNumber(item)));
      break;
  }
}

}  // namespace

// Cells are escaped before joining, since the comma separates items.
QString ReadGridTable(const KivGridObject* grid, int r0, int r1, int c0, int c1) {
  const GridModel& cells = grid->Cells();
  QStringList rows;
  for (int r = r0; r <= r1; ++r) {
    QStringList row;
    for (int c = c0; c <= c1; ++c) row << EscapeListItem(cells.Text(r, c));
    rows << row.join(u',');
  }
  return rows.join(QStringLiteral("\r\n"));
}

void WriteGridTable(KivGridObject* grid, const QString& value, bool fixedCells) {
  QuietWrite quiet(grid);
  GridModel& cells = grid->Cells();
  const QStringList lines = TableLines(value);
  const int first = fixedCells ? 0 : 1;
  // Three lines need four rows for 一覧, which keeps row 0, and three for 全一覧. The row count is also
  // cut down to this.
  const qint64 rows = lines.size() + first;
  SkipFailure([&] {
    if (rows != cells.Rows()) cells.SetRows(int(std::min<qint64>(rows, INT_MAX)));
  });
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList items = Items(lines[i]);
    const int k = int(items.size());
    SkipFailure([&] {
      // For 一覧 the items start at column 1, so four items need five columns; for 全一覧 four are
      // enough. Columns are only added, so a shorter line takes none away.
      if (fixedCells ? k > cells.Cols() : k >= cells.Cols()) cells.SetCols(k + first);
    });
    for (int j = 0; j < k; ++j)
      SkipFailure([&] { cells.SetText(int(i) + first, j + first, items[j]); });
  }
  // Comes after the growth so that added columns get the width of column 0 too.
  SkipFailure([&] { cells.SetColWidth(-1, cells.ColWidth(0)); });
  SkipFailure([&] { cells.SetRowHeight(-1, cells.RowHeight(0)); });
}

void WriteGridSelection(KivGridObject* grid, const QString& value) {
  QuietWrite quiet(grid);
  GridModel& cells = grid->Cells();
  const int row = cells.Row(), col = cells.Col();
  const QStringList lines = TableLines(value);
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QStringList items = Items(lines[k]);
    for (qsizetype m = 0; m < items.size(); ++m) {
      // The sums are 64-bit and cut to INT_MAX for the check, so a huge offset cannot wrap round
      // to an existing cell. From current cell (2, 3), the third item of the second line goes to
      // (3, 5).
      const qint64 r = row + k, c = col + m;
      if (cells.Contains(int(std::min<qint64>(r, INT_MAX)), int(std::min<qint64>(c, INT_MAX))))
        cells.SetText(int(r), int(c), items[m]);
    }
  }
}

QString ReadGridList(const KivGridObject* grid, GridList list) {
  const GridModel& cells = grid->Cells();
  QStringList parts;
  switch (list) {
    case GridList::Headers:
      for (int c = 0; c < cells.Cols(); ++c) parts << EscapeListItem(cells.Text(0, c));
      break;
    case GridList::HeaderWidths:
      for (int c = 0; c < cells.Cols(); ++c) parts << SingleText(cells.ColWidth(c) / 15.0);
      break;
    case GridList::Items:
      for (int r = 0; r < cells.Rows(); ++r) parts << EscapeListItem(cells.Text(r, 0));
      break;
    case GridList::ItemHeights:
      for (int r = 1; r < cells.Rows(); ++r) parts << SingleText(cells.RowHeight(r) / 15.0);
      break;
  }
  return parts.join(u',');
}

// Items beyond the last column (row) are dropped; 項目一覧 writes from row 1,
// 項目高さ一覧 from row 0, so a list read and written back moves by one row.
void WriteGridList(KivGridObject* grid, GridList list, const QString& value) {
  QuietWrite quiet(grid);
  GridModel& cells = grid->Cells();
  const QStringList items = Items(value);
  GridSteps steps;
  for (qsizetype i = 0; i < items.size(); ++i) {
    // The limit is one below INT_MAX because WriteListItem adds 1 to it for the items.
    const int n = int(std::min<qsizetype>(i, INT_MAX - 1));
    steps.Run([&] { WriteListItem(cells, list, n, items[i]); });
  }
  steps.Finish();
}

}  // namespace kiv
