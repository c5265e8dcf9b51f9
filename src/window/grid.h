// The grid widget (表): a table view over the grid's cell store. Row 0 and
// column 0 are the fixed cells, shown as the view's headers so they stay
// while the data scrolls; the view's cell (r, c) is the store's (r + 1, c + 1).
// The store's current cell is its own: the view reports the user's moves, so
// a LeaveCell procedure still reads the old cell.
#pragma once
#include <QTableView>

#include "window/gridmodel.h"

namespace kiv {

class GridItemModel;

class KivGrid : public QTableView {
  Q_OBJECT
 public:
  explicit KivGrid(QWidget* parent);
  ~KivGrid() override;
  GridModel& Cells() { return cells_; }
  const GridModel& Cells() const { return cells_; }

  // 0 none, 1 columns, 2 rows, 3 both (the user drags the lines between).
  int AllowUserResizing() const { return allowResizing_; }
  void SetAllowUserResizing(int mode);
  // 0 never, 1 always, 2 while the grid has the focus.
  int HighLight() const { return highLight_; }
  void SetHighLight(int mode) { highLight_ = mode; viewport()->update(); }
  // The font of a cell: the grid's, with the cell's own parts.
  QFont CellFont(int r, int c) const;
  // A cell's top-left corner inside the grid, in pixels, as it is scrolled now.
  QPoint CellOrigin(int r, int c) const;
  // The back colour of the fixed cells.
  QColor FixedBackColor() const;

 signals:
  void Clicked();
  void DoubleClicked();
  void EnterCell();
  void LeaveCell();
  void Scrolled();
  void SelChanged();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // typing jumps to no cell: the keys are the program's
  void keyboardSearch(const QString&) override {}
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Follow(GridChange what, int r, int c);
  void SyncSizes();
  void SyncCurrent();
  void UserResized(Qt::Orientation o, int section, int size);
  // The selection's other corner from the view, then SelChanged.
  void SelectionMoved();
  GridModel cells_;
  GridItemModel* model_;
  int allowResizing_ = 0;
  int highLight_ = 1;
  bool syncing_ = false;   // the program changes the view: it reports nothing
  bool userSized_ = false;  // the user's drag is written to the store alone
  bool selectionPending_ = false;
};

// How a fixed or data cell is drawn (alignment 0 … 9, 標準 as for the
// general look: numbers right, texts left, both centred).
Qt::Alignment GridAlignment(int alignment, const QString& text);

}  // namespace kiv
