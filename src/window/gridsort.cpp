// Sort of a grid: whole rows move, compared by a run of key columns.
#include <algorithm>

#include "engine/core.h"
#include "engine/textkit.h"
#include "window/gridmodel.h"

namespace kiv {

namespace {

// Generic: two numbers compare as numbers, a number comes before a text, two
// texts compare ignoring case.
int CompareGeneral(const QString& a, const QString& b) {
  double x = 0, y = 0;
  const bool na = ParseNumeric(a, x), nb = ParseNumeric(b, y);
  if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
  if (na != nb) return na ? -1 : 1;
  return a.compare(b, Qt::CaseInsensitive);
}

// Both texts go through ToNumber whether or not they look numeric, so texts are not sorted apart
// from numbers as in CompareGeneral.
int CompareNumeric(const QString& a, const QString& b) {
  const double x = ToNumber(a), y = ToNumber(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareKind(int kind, const QString& a, const QString& b) {
  // Kinds come in pairs, odd ascending and even descending: 5 and 6 both give 2 here, the caseless
  // text compare. Sort applies the direction.
  switch ((kind - 1) / 2) {
    case 0:
      return CompareGeneral(a, b);
    case 1:
      return CompareNumeric(a, b);
    case 2:
      return a.compare(b, Qt::CaseInsensitive);
    default:
      return a.compare(b, Qt::CaseSensitive);
  }
}

}  // namespace

void GridModel::Sort(int kind) {
  if (kind == 0) return;
  if (kind < 0 || kind > 8) FailGrid(GridBadSort);
  int first = std::min(row_, rowSel_), last = std::max(row_, rowSel_);
  // A selection within one row means the whole grid below row 0; a taller one limits the sort to
  // its rows.
  if (first == last) {
    first = 1;
    last = Rows() - 1;
  }
  // Row 0 stays in place even when the selection includes it.
  first = std::max(first, 1);
  if (first >= last) return;
  const int keyFirst = std::min(col_, colSel_), keyLast = std::max(col_, colSel_);
  const bool descending = kind % 2 == 0;
  auto before = [&](const std::vector<GridCell>& a, const std::vector<GridCell>& b) {
    for (int c = keyFirst; c <= keyLast; ++c) {
      const int order = CompareKind(kind, a[size_t(c)].text, b[size_t(c)].text);
      // The first differing key column decides. Both directions test strictly, so equal rows give
      // false either way, as stable_sort requires, and keep their present order.
      if (order != 0) return descending ? order > 0 : order < 0;
    }
    return false;
  };
  // the rows' heights travel with them
  std::vector<int> order(size_t(last - first + 1));
  // Row numbers are sorted instead of rows, so one order serves both cells and heights.
  for (size_t i = 0; i < order.size(); ++i) order[i] = first + int(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return before(cells_[size_t(a)], cells_[size_t(b)]); });
  // Rows are moved out before any is written back, or a target could overwrite a row still needed.
  // With first 2 and order 4, 2, 3, old row 4 lands in row 2 and old row 2 in row 3.
  std::vector<std::vector<GridCell>> rows;
  std::vector<qint32> heights;
  for (int r : order) {
    rows.push_back(std::move(cells_[size_t(r)]));
    heights.push_back(rowHeights_[size_t(r)]);
  }
  for (size_t i = 0; i < order.size(); ++i) {
    cells_[size_t(first) + i] = std::move(rows[i]);
    rowHeights_[size_t(first) + i] = heights[i];
  }
  Notify(GridChange::Sizes);
  Notify(GridChange::Cells);
}

}  // namespace kiv
