// A grid on the printer: the data cells row by row, each with its font,
// colours, alignment and frame; the fixed row and column are not printed.
#include "commands/printing.h"

#include "engine/core.h"
#include "engine/textkit.h"
#include "objects/printservice.h"
#include "window/gridobject.h"

namespace kiv {

namespace {

double MmOfTwips(qint32 twips) { return RoundHalfEven(twips / 1440.0 * 25.4); }

// Alignment 0 … 9 as the offset of the text in its cell: 3 … 5 centred and
// 6 … 8 right across (0.6 mm from the edge); 1, 4, 7 centred and 2, 5, 8 at
// the bottom down; the rest at the top left.
double OffsetAcross(int a, double w, double textWidth) {
  if (a >= 3 && a <= 5) return RoundHalfEven((w - textWidth) / 2);
  if (a >= 6 && a <= 8) return RoundHalfEven(w - textWidth - 0.6);
  return 0;
}

double OffsetDown(int a, double h, double textHeight) {
  if (a == 1 || a == 4 || a == 7) return RoundHalfEven((h - textHeight) / 2);
  if (a == 2 || a == 5 || a == 8) return RoundHalfEven(h - textHeight);
  return 0;
}

void PrintCell(KivGridObject* grid, int r, int c, double x, double y, double w, double h) {
  PrintService& s = PrintService::Instance();
  GridModel& cells = grid->Cells();
  SkipFailure([&] {
    cells.SetCol(c);
    cells.SetRow(r);
  });
  s.Font = grid->Grid()->CellFont(r, c);
  s.TextColor = ColorOfNumber(grid->CellForeColor());
  const qint32 back = grid->CellBackColor();
  s.FillRect(x, y, w, h, ColorOfNumber(back == 0 ? 0xFFFFFF : back));
  const QString text = cells.Text(r, c);
  int a = grid->CellAlignment();
  if (a == 0 && IsNumeric(text)) a = 7;
  s.CursorX = x + OffsetAcross(a, w, s.TextWidthMm(text));
  s.CursorY = y + OffsetDown(a, h, s.TextHeightMm());
  s.WriteLine(text);
  s.DrawRect(x, y, w, h, ColorOfNumber(cells.GridColor()));
}

}  // namespace

void PrintGrid(KivGridObject* grid, int left, int top, int bottom) {
  PrintService& s = PrintService::Instance();
  GridModel& cells = grid->Cells();
  // the current cell walks every cell: the grid is not repainted meanwhile
  QWidget* widget = grid->Grid();
  const bool updates = widget->updatesEnabled();
  widget->setUpdatesEnabled(false);
  const double room = s.PageHeightMm() - bottom - top;
  double y = top;
  for (int r = 1; r < cells.Rows(); ++r) {
    s.CursorX = 0;
    const double h = MmOfTwips(cells.RowHeight(r));
    // a page still empty is not ended: the first row starts on the first page
    if (!(room > y + h)) {
      s.NewPage();
      y = top;
    }
    double x = left;
    for (int c = 1; c < cells.Cols(); ++c) {
      const double w = MmOfTwips(cells.ColWidth(c));
      PrintCell(grid, r, c, x, y, w, h);
      x += w;
    }
    y += h;
  }
  s.EndDocument();
  widget->setUpdatesEnabled(updates);
}

}  // namespace kiv
