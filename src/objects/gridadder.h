// What 追加 does to a grid (表): one row of cells, or many rows, written from
// the current cell. Failing writes (a cell beyond the grid) are dropped.
#pragma once

namespace kiv {

class KivObject;
struct ItemAddition;

// One row: a row is appended when the current row is the last, the columns
// grow to the cells, the cells fill the current row from the current column,
// and the current cell becomes the last row at that column.
void AddGridRow(KivObject* obj, const ItemAddition& a);
// Lines joined by CRLF, one row each from the current cell down; the grid
// grows to hold them and the current cell is left where the writing ended.
void AddGridRows(KivObject* obj, const ItemAddition& a);

}  // namespace kiv
