/*
 * Shows a store of cells as a Qt table and keeps the two in step. The store counts its fixed row 0
 * and column 0, which appear here as headers, so store cell (r, c) is view index (r - 1, c - 1).
 * Changes in the store arrive through its Changed callback at Follow, which updates the view. The
 * user's moves, selections and resizes go the other way, into the store. syncing_ is set while the
 * view is being updated from the store, so that the view's own signals are not taken for the
 * user's actions.
 */
#include "window/grid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "engine/core.h"
#include "engine/textkit.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

// Codes 0 to 8 run down first, then across: alignment / 3 picks the column and alignment % 3 the
// row, so 7 is right (2) and vertically centred (1). Outside that range the text decides: numbers
// go right, other text goes left.
Qt::Alignment GridAlignment(int alignment, const QString& text) {
  if (alignment < 0 || alignment > 8) {
    const bool number = IsNumeric(text);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  static const Qt::Alignment across[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment down[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return across[alignment / 3] | down[alignment % 3];
}

namespace {

// The lines on a cell's edges: 1 flat in the line colour, 2 inset, 3 raised.
void DrawCellLines(QPainter* p, const QRect& r, int style, const QColor& flat) {
  // Zero and negative styles draw no lines; a style above 3 falls into the last branch and looks
  // raised.
  if (style <= 0) return;
  p->save();
  if (style == 1) {
    p->setPen(flat);
    // Flat lines take just the right and bottom edges, so that neighbouring cells share one line
    // instead of showing two.
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
  } else {
    const QColor light = Qt::white, dark = QColor(128, 128, 128);
    // Inset puts the dark colour at the top and left, raised puts the light one there; the second
    // pen takes the opposite.
    p->setPen(style == 2 ? dark : light);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(style == 2 ? light : dark);
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
  }
  p->restore();
}

// Serves both headers and the corner, so fixed cells look alike. A negative colour in the style
// means not set and falls back to the grid's own.
void PaintFixedCell(QPainter* p, const QRect& rect, const KivGrid* grid, int r, int c) {
  const GridModel& cells = grid->Cells();
  if (!cells.Contains(r, c) || rect.isEmpty()) return;
  const GridCellStyle& s = cells.Style(r, c);
  const QString& text = cells.Text(r, c);
  p->save();
  p->fillRect(rect, s.back >= 0 ? ColorOfNumber(s.back) : grid->FixedBackColor());
  p->setFont(grid->CellFont(r, c));
  p->setPen(s.fore >= 0 ? ColorOfNumber(s.fore) : grid->palette().color(QPalette::ButtonText));
  // Text wider than the cell would otherwise run over its neighbours.
  p->setClipRect(rect);
  p->drawText(rect.adjusted(2, 0, -2, 0), int(GridAlignment(s.alignment, text)), text);
  p->restore();
  DrawCellLines(p, rect, cells.GridLinesFixed(), Qt::black);
}

// Draws row 0 or column 0 of the store as the sections of a Qt header. It reads the store through
// the grid at each paint and keeps no copy.
class GridHeader : public QHeaderView {
 public:
  GridHeader(Qt::Orientation o, KivGrid* grid) : QHeaderView(o, grid), grid_(grid) {
    // Qt's own minimum would hold narrow sections wider than the store asks, down to those of
    // width 0.
    setMinimumSectionSize(0);
    setHighlightSections(false);
  }
  // The header's thickness is row 0's height (column 0's width).
  QSize sizeHint() const override {
    const QSize base = QHeaderView::sizeHint();
    const GridModel& cells = grid_->Cells();
    if (orientation() == Qt::Horizontal) return QSize(base.width(), TwipsToPixels(cells.RowHeight(0)));
    return QSize(TwipsToPixels(cells.ColWidth(0)), base.height());
  }

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    // Section 0 is the first data column or row, hence the + 1.
    if (orientation() == Qt::Horizontal) PaintFixedCell(p, rect, grid_, 0, logical + 1);
    else PaintFixedCell(p, rect, grid_, logical + 1, 0);
  }

 private:
  KivGrid* grid_;
};

// Leaves the cell's content to Qt and adds the store's selection mode and lines.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(KivGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    const int mode = grid_->HighLight();
    // Mode 0 hides the selection and mode 2 shows it while the grid has the focus. The flag is
    // cleared in a copy because the option passed in is const.
    if (mode == 0 || (mode == 2 && !grid_->hasFocus())) o.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(p, o, index);
    const GridModel& cells = grid_->Cells();
    // Comes after the cell's painting, whose background would cover the lines.
    DrawCellLines(p, option.rect, cells.GridLines(), ColorOfNumber(cells.GridColor()));
  }

 private:
  KivGrid* grid_;
};

}  // namespace

// The data cells of the store as Qt's items, with the fixed cells as headers.
class GridItemModel : public QAbstractTableModel {
 public:
  explicit GridItemModel(KivGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}
  int rowCount(const QModelIndex& parent) const override {
    // A table has no child rows, so a valid parent gets 0; otherwise the fixed row is taken off.
    return parent.isValid() ? 0 : grid_->Cells().Rows() - 1;
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : grid_->Cells().Cols() - 1;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    return CellData(index.row() + 1, index.column() + 1, role);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    return o == Qt::Horizontal ? CellData(0, section + 1, role) : CellData(section + 1, 0, role);
  }
  // Leaves out ItemIsEditable, so Qt opens no editor on a cell.
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // the fixed cells are the headers' sections
  void CellChanged(int r, int c) {
    // Cell (0, 3) refreshes horizontal section 2, cell (3, 0) vertical section 2, and cell (3, 2)
    // index (2, 1). The corner (0, 0) belongs to no section and emits nothing here; Follow
    // repaints it.
    if (r == 0 && c > 0) emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
    else if (c == 0 && r > 0) emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    else if (r > 0) emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
  }
  void AllChanged() {
    const int rows = rowCount({}), cols = columnCount({});
    // The guards matter when just fixed cells exist: the last index would then be -1.
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
  }

 private:
  QVariant CellData(int r, int c, int role) const {
    const GridModel& cells = grid_->Cells();
    if (!cells.Contains(r, c)) return {};
    const GridCellStyle& s = cells.Style(r, c);
    switch (role) {
      case Qt::DisplayRole:
        return cells.Text(r, c);
      case Qt::TextAlignmentRole:
        return int(GridAlignment(s.alignment, cells.Text(r, c)));
      case Qt::FontRole:
        return grid_->CellFont(r, c);
      case Qt::BackgroundRole:
        // An empty QVariant tells the view that the cell has no colour of its own, so the
        // palette's is used.
        return s.back >= 0 ? QVariant(QBrush(ColorOfNumber(s.back))) : QVariant();
      case Qt::ForegroundRole:
        return s.fore >= 0 ? QVariant(QBrush(ColorOfNumber(s.fore))) : QVariant();
      default:
        return {};
    }
  }
  KivGrid* grid_;
};

KivGrid::KivGrid(QWidget* parent) : QTableView(parent), model_(new GridItemModel(this)) {
  setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
  setVerticalHeader(new GridHeader(Qt::Vertical, this));
  // setModel also creates the selection model, which SyncCurrent needs at the end of this
  // constructor.
  setModel(model_);
  setItemDelegate(new GridDelegate(this));
  // Qt's grid lines are off because GridDelegate draws the store's.
  setShowGrid(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setEditTriggers(NoEditTriggers);
  // The store holds one rectangle, from Row and Col to RowSel and ColSel, so the view may not
  // select separate pieces.
  setSelectionMode(ContiguousSelection);
  setSelectionBehavior(SelectItems);
  // the test host names cells as the program does, from the fixed ones
  setProperty("fixedCells", 1);
  // Mouse events of a header arrive at its viewport, not at the header itself.
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) h->viewport()->installEventFilter(this);
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int i, int, int size) { UserResized(Qt::Horizontal, i, size); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int i, int, int size) { UserResized(Qt::Vertical, i, size); });
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (!syncing_) emit Scrolled();
    });
  // The callback holds a bare this, which is why the destructor clears it. The calls after it
  // bring the view to the store's initial state.
  cells_.Changed = [this](GridChange what, int r, int c) { Follow(what, r, c); };
  SetAllowUserResizing(0);
  SyncSizes();
  SyncCurrent();
}

// the views let the model go while the store is still there
KivGrid::~KivGrid() {
  // Stops the store from calling Follow while the view is being taken apart.
  cells_.Changed = nullptr;
  setModel(nullptr);
}

void KivGrid::SetAllowUserResizing(int mode) {
  allowResizing_ = mode;
  // 1 frees the columns, 2 the rows, 3 both; other values lock both. Fixed sections still obey
  // resizeSection, so SyncSizes works in each mode.
  const bool cols = mode == 1 || mode == 3, rows = mode == 2 || mode == 3;
  horizontalHeader()->setSectionResizeMode(cols ? QHeaderView::Interactive : QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Starts from the grid's font and overrides just what the cell sets. An empty name, a size of 0 or
// less and a negative switch mean not set, while a switch of 0 turns the trait off even in a bold
// or italic grid.
QFont KivGrid::CellFont(int r, int c) const {
  QFont f = font();
  if (!cells_.Contains(r, c)) return f;
  const GridCellStyle& s = cells_.Style(r, c);
  if (!s.fontName.isEmpty()) f.setFamily(s.fontName);
  if (s.fontSize > 0) f.setPointSizeF(s.fontSize);
  if (s.bold >= 0) f.setBold(s.bold != 0);
  if (s.italic >= 0) f.setItalic(s.italic != 0);
  if (s.underline >= 0) f.setUnderline(s.underline != 0);
  if (s.strikeout >= 0) f.setStrikeOut(s.strikeout != 0);
  return f;
}

// sectionViewportPosition already counts the scrolling, so data cells move and fixed ones stay.
// With column 0 at 600 twips (40 pixels) and column 1 at 60 pixels, column 2 starts at 40 + 60 =
// 100 plus the frame when unscrolled.
QPoint KivGrid::CellOrigin(int r, int c) const {
  const int x = c == 0 ? 0 : TwipsToPixels(cells_.ColWidth(0)) + horizontalHeader()->sectionViewportPosition(c - 1);
  const int y = r == 0 ? 0 : TwipsToPixels(cells_.RowHeight(0)) + verticalHeader()->sectionViewportPosition(r - 1);
  return QPoint(frameWidth() + x, frameWidth() + y);
}

QColor KivGrid::FixedBackColor() const { return palette().color(QPalette::Button); }

void KivGrid::Follow(GridChange what, int r, int c) {
  switch (what) {
    case GridChange::Shape:
      // A reset drops the view's current cell and selection. The guard keeps the signals around it
      // from the program, and the two syncs below then restore sizes and position from the store.
      syncing_ = true;
      model_->Reset();
      syncing_ = false;
      SyncSizes();
      SyncCurrent();
      break;
    case GridChange::Cells:
      // A negative row stands for the whole grid.
      if (r < 0) model_->AllChanged();
      else model_->CellChanged(r, c);
      if (r <= 0 && c <= 0)
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->update();
      break;
    case GridChange::Sizes:
      // While the user drags a border the header already has the new size, so writing it back is
      // skipped.
      if (!userSized_) SyncSizes();
      break;
    case GridChange::Current:
      SyncCurrent();
      break;
    case GridChange::Look:
      // No data changed, so a repaint is enough; both headers have viewports of their own to
      // refresh.
      viewport()->update();
      horizontalHeader()->viewport()->update();
      verticalHeader()->viewport()->update();
      break;
  }
}

namespace {

// Mostly one size: the first section's becomes the default, the others are set one by one.
template <class SizeOf>
void ApplySections(QHeaderView* header, int count, SizeOf sizeOf) {
  // Without sections sizeOf(0) would ask for a cell that may not exist.
  if (count <= 0) return;
  const int common = sizeOf(0);
  // With sizes 20, 20, 50 and 20 the default becomes 20 and section 2 is set to 50. The
  // comparisons spare a large grid needless resizing.
  if (header->defaultSectionSize() != common) header->setDefaultSectionSize(common);
  for (int i = 0; i < count; ++i)
    if (const int size = sizeOf(i); header->sectionSize(i) != size) header->resizeSection(i, size);
}

}  // namespace

void KivGrid::SyncSizes() {
  syncing_ = true;
  ApplySections(horizontalHeader(), cells_.Cols() - 1,
                [this](int i) { return TwipsToPixels(cells_.ColWidth(i + 1)); });
  ApplySections(verticalHeader(), cells_.Rows() - 1,
                [this](int i) { return TwipsToPixels(cells_.RowHeight(i + 1)); });
  // Lays the headers out anew from their sizeHint, which carries row 0's height and column 0's
  // width. It can move the scroll bars, so it stays inside the guard.
  updateGeometries();
  syncing_ = false;
}

void KivGrid::SyncCurrent() {
  syncing_ = true;
  const bool scroll = hasAutoScroll();
  // Qt scrolls to a new current cell by itself; a move made by the program must leave the scroll
  // position alone.
  setAutoScroll(false);
  QItemSelectionModel* sm = selectionModel();
  const int r = cells_.Row(), c = cells_.Col();
  // A current cell in the fixed row or column has no index in the view, so nothing is marked
  // there.
  if (r >= 1 && c >= 1) {
    // NoUpdate moves the current cell alone; the selection follows separately.
    sm->setCurrentIndex(model_->index(r - 1, c - 1), QItemSelectionModel::NoUpdate);
    // The far end may lie on either side of the current cell, and fixed cells are cut off: Row 4
    // with RowSel 0 gives r0 = 1 and r1 = 4, view rows 0 to 3.
    const int r0 = std::max(1, std::min(r, cells_.RowSel())), r1 = std::max(r, cells_.RowSel());
    const int c0 = std::max(1, std::min(c, cells_.ColSel())), c1 = std::max(c, cells_.ColSel());
    sm->select(QItemSelection(model_->index(r0 - 1, c0 - 1), model_->index(r1 - 1, c1 - 1)),
               QItemSelectionModel::ClearAndSelect);
  } else {
    sm->clearSelection();
    sm->clearCurrentIndex();
  }
  setAutoScroll(scroll);
  syncing_ = false;
}

void KivGrid::UserResized(Qt::Orientation o, int section, int size) {
  // Resizes made by SyncSizes also raise this signal and would go back to the store rounded to
  // pixels.
  if (syncing_) return;
  userSized_ = true;
  SkipFailure([&] {
    // The store counts 15 twips to a pixel: section 2 dragged to 80 pixels sets column 3 to 1200.
    if (o == Qt::Horizontal) cells_.SetColWidth(section + 1, size * 15);
    else cells_.SetRowHeight(section + 1, size * 15);
  });
  userSized_ = false;
}

void KivGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  const int r = current.row() + 1, c = current.column() + 1;
  // The store is already there, so the program is told nothing.
  if (r == cells_.Row() && c == cells_.Col()) return;
  // A procedure run by LeaveCell may delete the grid; the pointer then turns null and the rest is
  // skipped.
  QPointer<KivGrid> self(this);
  emit LeaveCell();
  if (!self) return;
  // Stands between the two signals so that LeaveCell still finds the old cell in the store and
  // EnterCell the new one.
  SkipFailure([&] { cells_.Select(r, c, r, c); });
  emit EnterCell();
  if (self) SelectionMoved();
}

void KivGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_) return;
  // a key moves the view's current cell before the selection but tells of it
  // after: the change is told once the cell moved, as a click tells it
  const QModelIndex current = currentIndex();
  selectionPending_ = true;
  const bool moving = current.isValid() && (current.row() + 1 != cells_.Row() || current.column() + 1 != cells_.Col());
  // While the view's current cell differs from the store's, currentChanged is still to come and
  // makes this call itself after EnterCell.
  if (!moving) SelectionMoved();
}

void KivGrid::SelectionMoved() {
  // Both callers pass here, and the flag lets one selection change be told once.
  if (!selectionPending_) return;
  selectionPending_ = false;
  const QModelIndex current = currentIndex();
  // Without a range around the current cell, the selection shrinks to that cell.
  int rowSel = cells_.Row(), colSel = cells_.Col();
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (!range.contains(current)) continue;
    // Picks the edge opposite the current cell. With view cell (2, 1) current and rows 2 to 5,
    // columns 0 to 1 selected, rowSel is 5 + 1 = 6 and colSel 0 + 1 = 1.
    rowSel = (range.top() == current.row() ? range.bottom() : range.top()) + 1;
    colSel = (range.left() == current.column() ? range.right() : range.left()) + 1;
    break;
  }
  SkipFailure([&] { cells_.Select(cells_.Row(), cells_.Col(), rowSel, colSel); });
  emit SelChanged();
}

void KivGrid::mouseReleaseEvent(QMouseEvent* e) {
  QPointer<KivGrid> self(this);
  const bool left = e->button() == Qt::LeftButton;
  // Qt's handling comes first, so the program sees the settled cell and selection when Clicked
  // arrives. It may also run procedures that delete the grid, hence the check after it.
  QTableView::mouseReleaseEvent(e);
  if (self && left) emit Clicked();
}

void KivGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QPointer<KivGrid> self(this);
  QTableView::mouseDoubleClickEvent(e);
  if (self) emit DoubleClicked();
}

// The fixed cells are the grid's too: their clicks are the grid's, and the
// corner cell is drawn as one of them.
bool KivGrid::eventFilter(QObject* watched, QEvent* e) {
  if (qobject_cast<QAbstractButton*>(watched)) {
    // Events of the corner button other than painting pass through to it unchanged.
    if (e->type() != QEvent::Paint) return false;
    auto* corner = static_cast<QWidget*>(watched);
    QPainter p(corner);
    PaintFixedCell(&p, corner->rect(), this, 0, 0);
    // Stops the button from painting its own face over the cell.
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
    emit Clicked();
  else if (e->type() == QEvent::MouseButtonDblClick)
    emit DoubleClicked();
  // The header still gets the event, which it needs to finish a resize by the mouse.
  return false;
}

}  // namespace kiv
