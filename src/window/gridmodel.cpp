/*
 * Keeps a grid's cells, sizes and current position, and tells one listener about changes. A setter
 * that can refuse a value checks it before writing, so a refusal leaves the store as it was, and
 * it notifies last, so the listener reads finished data. The current cell and the selection's
 * other corner stay inside the grid because resizing clamps them.
 */
#include "window/gridmodel.h"

#include <algorithm>

#include "engine/core.h"

namespace kiv {

namespace {

// The widest column or tallest row the grid draws: 32767 pixels.
constexpr qint32 kMaxSizeTwips = 32767 * 15;

// One static object, so Style can return a reference even for a cell that has no look of its own.
const GridCellStyle& UnsetStyle() {
  static const GridCellStyle unset;
  return unset;
}

}  // namespace

void FailGrid(GridFailure number) {
  // The cases need no break because FailNumber does not return; a number without a case fails with
  // no text from here.
  switch (number) {
    case GridBadSize:
      FailNumber(number, QStringLiteral("表の行または列の数にその値は使えません。"));
    case GridBadRow:
      FailNumber(number, QStringLiteral("行の番号が表の範囲を超えています。"));
    case GridBadCol:
      FailNumber(number, QStringLiteral("列の番号が表の範囲を超えています。"));
    case GridBadWidth:
      FailNumber(number, QStringLiteral("列の幅または行の高さにその値は使えません。"));
    case GridBadSort:
      FailNumber(number, QStringLiteral("その並べ替えの種類はありません。"));
  }
  FailNumber(number);
}

namespace {

// −1 asks for the default, 0 is accepted, and the largest size is 491505 twips.
qint32 CheckedSize(qint32 twips, qint32 fallback) {
  if (twips == -1) return fallback;
  if (twips < 0 || twips > kMaxSizeTwips) FailGrid(GridBadWidth);
  return twips;
}

}  // namespace

GridModel::GridModel()
    : cells_(2, std::vector<GridCell>(2)),
      colWidths_(2, kGridDefaultColWidth),
      rowHeights_(2, kGridDefaultRowHeight) {}

void GridModel::Notify(GridChange what, int r, int c) const {
  if (Changed) Changed(what, r, c);
}

void GridModel::CheckRow(int r) const {
  if (r < 0 || r >= Rows()) FailGrid(GridBadRow);
}

void GridModel::CheckCol(int c) const {
  if (c < 0 || c >= cols_) FailGrid(GridBadCol);
}

// The product is taken in 64 bits: 100000 × 100000 would overflow an int and could slip past the
// limit. 1000 × 1000 is just accepted.
void GridModel::CheckCells(qint64 rows, qint64 cols) const {
  if (rows < 1 || cols < 1 || rows * cols > kGridMaxCells) FailGrid(GridBadSize);
}

void GridModel::SetRows(int n) {
  CheckCells(n, cols_);
  if (n == Rows()) return;
  cells_.resize(size_t(n), std::vector<GridCell>(size_t(cols_)));
  rowHeights_.resize(size_t(n), kGridDefaultRowHeight);
  // With the current row 4, a cut to 3 rows moves it to row 2; a cut to 1 row leaves it on the
  // fixed row 0.
  row_ = std::min(row_, n - 1);
  rowSel_ = std::min(rowSel_, n - 1);
  Notify(GridChange::Shape);
}

void GridModel::SetCols(int n) {
  CheckCells(Rows(), n);
  if (n == cols_) return;
  for (auto& row : cells_) row.resize(size_t(n));
  cols_ = n;
  colWidths_.resize(size_t(n), kGridDefaultColWidth);
  col_ = std::min(col_, n - 1);
  colSel_ = std::min(colSel_, n - 1);
  Notify(GridChange::Shape);
}

// Collapses the row pair alone: Row 1 with RowSel 4 becomes 2 and 2 after SetRow(2), while the
// columns keep their values.
void GridModel::SetRow(int r) {
  CheckRow(r);
  row_ = rowSel_ = r;
  Notify(GridChange::Current);
}

void GridModel::SetCol(int c) {
  CheckCol(c);
  col_ = colSel_ = c;
  Notify(GridChange::Current);
}

void GridModel::SetRowSel(int r) {
  CheckRow(r);
  rowSel_ = r;
  Notify(GridChange::Current);
}

void GridModel::SetColSel(int c) {
  CheckCol(c);
  colSel_ = c;
  Notify(GridChange::Current);
}

// All four numbers are checked before the first is stored, so a bad one cannot leave half a
// selection. There is no Notify, as the move comes from the view itself.
void GridModel::Select(int row, int col, int rowSel, int colSel) {
  CheckRow(row);
  CheckRow(rowSel);
  CheckCol(col);
  CheckCol(colSel);
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
}

GridCell& GridModel::CellAt(int r, int c) {
  CheckRow(r);
  CheckCol(c);
  return cells_[size_t(r)][size_t(c)];
}

const QString& GridModel::Text(int r, int c) const {
  CheckRow(r);
  CheckCol(c);
  return cells_[size_t(r)][size_t(c)].text;
}

void GridModel::SetText(int r, int c, const QString& text) {
  GridCell& cell = CellAt(r, c);
  if (cell.text == text) return;
  cell.text = text;
  Notify(GridChange::Cells, r, c);
}

const GridCellStyle& GridModel::Style(int r, int c) const {
  CheckRow(r);
  CheckCol(c);
  const GridCell& cell = cells_[size_t(r)][size_t(c)];
  return cell.style ? *cell.style : UnsetStyle();
}

// Works on a copy, because the stored look is constant and may be shared. The edit must not resize
// the grid, since the cell reference is held across the call. A result with every part unset drops
// the object again.
void GridModel::EditStyle(int r, int c, const std::function<void(GridCellStyle&)>& edit) {
  GridCell& cell = CellAt(r, c);
  GridCellStyle style = cell.style ? *cell.style : UnsetStyle();
  edit(style);
  if (style == UnsetStyle()) cell.style.reset();
  else cell.style = std::make_shared<const GridCellStyle>(style);
  Notify(GridChange::Cells, r, c);
}

void GridModel::ClearTexts() {
  for (auto& row : cells_)
    for (GridCell& cell : row) cell.text.clear();
  Notify(GridChange::Cells);
}

qint32 GridModel::ColWidth(int c) const {
  CheckCol(c);
  return colWidths_[size_t(c)];
}

void GridModel::SetColWidth(int c, qint32 twips) {
  // The size is checked before the index, so a call with both wrong reports the width.
  // SetColWidth(-1, -1) puts every column back to 960.
  const qint32 size = CheckedSize(twips, kGridDefaultColWidth);
  if (c == -1) std::fill(colWidths_.begin(), colWidths_.end(), size);
  else colWidths_[size_t((CheckCol(c), c))] = size;
  Notify(GridChange::Sizes);
}

qint32 GridModel::RowHeight(int r) const {
  CheckRow(r);
  return rowHeights_[size_t(r)];
}

void GridModel::SetRowHeight(int r, qint32 twips) {
  const qint32 size = CheckedSize(twips, kGridDefaultRowHeight);
  if (r == -1) std::fill(rowHeights_.begin(), rowHeights_.end(), size);
  else rowHeights_[size_t((CheckRow(r), r))] = size;
  Notify(GridChange::Sizes);
}

// 0 なし, 1 通常, 2 くぼみ, 3 浮き出し; another number is refused as a wrong value.
static void CheckLineStyle(int style) {
  if (style < 0 || style > 3) Fail(QStringLiteral("invalid line style"));
}

void GridModel::SetGridLines(int style) {
  CheckLineStyle(style);
  gridLines_ = style;
  Notify(GridChange::Look);
}

void GridModel::SetGridLinesFixed(int style) {
  CheckLineStyle(style);
  gridLinesFixed_ = style;
  Notify(GridChange::Look);
}

// Stores the number as given; KivGridObject cuts it to 24 bits before calling.
void GridModel::SetGridColor(qint32 colour) {
  gridColor_ = colour;
  Notify(GridChange::Look);
}

}  // namespace kiv
