// The table and list words of the grid (表): 一覧, 全一覧, 選択一覧 as table
// text, 見出し一覧 and 項目一覧 as list text, 見出し幅一覧 and 項目高さ一覧 as
// lists of pixels. Reads escape each cell; writes take ListToArray's items.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

class KivGridObject;

// The steps of one grid word: a failing step is skipped, and once all ran the
// last failure is raised again for the word's failure check.
class GridSteps {
 public:
  template <class F> void Run(F&& step) {
    try {
      step();
    } catch (const EngineFailure& f) {
      failure_ = f;
      failed_ = true;
    }
  }
  void Finish() const {
    if (failed_) throw failure_;
  }

 private:
  EngineFailure failure_;
  bool failed_ = false;
};

// The cells of rows r0 … r1 and columns c0 … c1; none when r1 < r0 or c1 < c0.
QString ReadGridTable(const KivGridObject* grid, int r0, int r1, int c0, int c1);
// 一覧 (data cells from (1, 1)) or 全一覧 (from the corner): the grid grows to
// the table, every size is copied from column 0 and row 0, and the grid ends
// shown. Nothing the write meets is reported.
void WriteGridTable(KivGridObject* grid, const QString& value, bool fixedCells);
// 選択一覧: laid down from the current cell; cells outside the grid are skipped.
void WriteGridSelection(KivGridObject* grid, const QString& value);

enum class GridList { Headers, HeaderWidths, Items, ItemHeights };
QString ReadGridList(const KivGridObject* grid, GridList list);
void WriteGridList(KivGridObject* grid, GridList list, const QString& value);

}  // namespace kiv
