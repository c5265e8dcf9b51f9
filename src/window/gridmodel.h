// The cells of a grid (表): texts, per-cell looks, column widths and row
// heights in twips, the current cell and the selection's other corner. Row 0
// and column 0 are the fixed cells. The widget shows this store, the grid's
// settings and 追加 write it, printing reads it.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kiv {

// The grid's own failures, numbered above 30000 as the settings report them.
enum GridFailure {
  GridBadSize = 30006,   // a row or column count it cannot take
  GridBadRow = 30009,
  GridBadCol = 30010,
  GridBadWidth = 30016,  // a width or height it cannot take
  GridBadSort = 30017,
};
// Fails with the number and the grid's Japanese description of it.
[[noreturn]] void FailGrid(GridFailure number);

// A cell's own look; an unset part shows the grid's (−1, empty name, size 0).
// Unset colours and alignment read 0, as the grid reports them.
struct GridCellStyle {
  qint16 alignment = -1;  // 0 … 9; unset shows as 標準 (9)
  qint32 back = -1, fore = -1;
  QString fontName;
  double fontSize = 0;
  qint8 bold = -1, italic = -1, underline = -1, strikeout = -1;
  qint64 picture = 0;  // the picture handle whose name セルの絵 keeps
  bool operator==(const GridCellStyle&) const = default;
};

struct GridCell {
  QString text;
  std::shared_ptr<const GridCellStyle> style;  // none: every part unset
};

enum class GridChange { Cells, Shape, Sizes, Current, Look };

class GridModel {
 public:
  GridModel();

  int Rows() const { return int(cells_.size()); }
  int Cols() const { return cols_; }
  // Both at least 1 (the fixed row and column stay); cells beyond are dropped.
  void SetRows(int n);
  void SetCols(int n);

  int Row() const { return row_; }
  int Col() const { return col_; }
  int RowSel() const { return rowSel_; }
  int ColSel() const { return colSel_; }
  // Moving the current cell collapses the selection onto it.
  void SetRow(int r);
  void SetCol(int c);
  void SetRowSel(int r);
  void SetColSel(int c);
  // The user's move: current cell and the other corner together.
  void Select(int row, int col, int rowSel, int colSel);

  bool Contains(int r, int c) const { return r >= 0 && c >= 0 && r < Rows() && c < cols_; }
  const QString& Text(int r, int c) const;
  void SetText(int r, int c, const QString& text);
  const GridCellStyle& Style(int r, int c) const;
  void EditStyle(int r, int c, const std::function<void(GridCellStyle&)>& edit);
  // Every cell's text emptied; looks, sizes and the shape stay.
  void ClearTexts();

  // Twips; −1 as the index gives every column (row) the size.
  qint32 ColWidth(int c) const;
  void SetColWidth(int c, qint32 twips);
  qint32 RowHeight(int r) const;
  void SetRowHeight(int r, qint32 twips);

  int GridLines() const { return gridLines_; }
  int GridLinesFixed() const { return gridLinesFixed_; }
  qint32 GridColor() const { return gridColor_; }
  void SetGridLines(int style);
  void SetGridLinesFixed(int style);
  void SetGridColor(qint32 colour);

  // 1 … 8: general, numeric, text ignoring case, text; each ascending then
  // descending. The rows Row … RowSel (every data row when they are one row)
  // move whole, compared by the columns Col … ColSel from left to right.
  void Sort(int kind);

  // Called after each change; the widget follows the store through it. A
  // change of one cell names it; −1, −1 is every cell.
  std::function<void(GridChange, int r, int c)> Changed;

 private:
  void CheckRow(int r) const;
  void CheckCol(int c) const;
  void CheckCells(qint64 rows, qint64 cols) const;
  void Notify(GridChange what, int r = -1, int c = -1) const;
  GridCell& CellAt(int r, int c);
  std::vector<std::vector<GridCell>> cells_;
  int cols_ = 2;
  std::vector<qint32> colWidths_, rowHeights_;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  int gridLines_ = 1, gridLinesFixed_ = 2;
  qint32 gridColor_ = 0xC0C0C0;
};

// The store's limit: no grid holds more cells.
constexpr qint64 kGridMaxCells = 1000000;
constexpr qint32 kGridDefaultColWidth = 960, kGridDefaultRowHeight = 300;

}  // namespace kiv
