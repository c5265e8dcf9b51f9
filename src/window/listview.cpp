// The list view widget: one model, two views, one selection.
#include "window/listview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "engine/core.h"
#include "engine/text.h"
#include "window/labeledit.h"

namespace kiv {

namespace {

// Shows rows of texts either as icons or lists or as a table with a header; both views read one
// item model and share one selection model, so a change made through one is there in the other. A
// delegate per view draws the cells from the model's roles and the owner's options. Mouse clicks
// and edit requests go from the views to the owning widget, which emits signals or asks whether a
// label may be edited. Flags mark the program's own writes and a running sort, so that the model's
// change signal is not taken for the user's action. A thin facade passes program settings to the
// widget.
constexpr double kDefaultColumnWidth = 96;  // 1440 twips

// A cell: rows sort by the texts of one column, letter case ignored.
class KivListCell : public QStandardItem {
 public:
  explicit KivListCell(const QString& text) : QStandardItem(text) {}
  // The model's sort calls this for the cells of the sort column. It compares texts, not numbers:
  // "10" comes before "9", and "abc" equals "ABC". Each cell the list view creates has to be of
  // this class, or its column would sort by QStandardItem's own rule.
  bool operator<(const QStandardItem& other) const override {
    return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
  }
};

// Column alignment, dimmed rows, the highlight of the first cell only unless
// the whole row is selected, and the lines between cells.
class KivListDelegate : public LabelEditDelegate {
 public:
  KivListDelegate(KivListView* owner, bool table) : LabelEditDelegate(ListViewTypeWord(), owner), owner_(owner), table_(table) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    // The selection covers whole rows in both views, so the sub-items have to lose the selected
    // state here when only the first cell is to look selected. Only the copied option changes; the
    // selection itself stays.
    if (table_ && index.column() > 0 && !owner_->FullRowSelect()) o.state &= ~QStyle::State_Selected;
    LabelEditDelegate::paint(p, o, index);
    if (table_ && owner_->GridLines()) {
      // The painter is shared with the cells drawn next, so the pen must not outlast this cell.
      p->save();
      p->setPen(option.palette.color(QPalette::Mid));
      p->drawLine(option.rect.topRight(), option.rect.bottomRight());
      p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
      p->restore();
    }
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    LabelEditDelegate::initStyleOption(o, index);
    if (table_) {
      // Alignment is stored once per column, in the header's data, and not in the cells. A column
      // without one keeps the alignment the base class chose.
      const QVariant a = index.model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
      if (a.isValid()) o->displayAlignment = Qt::Alignment(a.toInt()) | Qt::AlignVCenter;
    }
    // The ghosted flag and the icon indexes sit on the first cell only, so each cell of the row
    // looks them up there. That way a ghosted row is dimmed across all its columns.
    const QModelIndex first = index.siblingAtColumn(0);
    if (first.data(KivListView::GhostedRole).toBool()) o->state &= ~QStyle::State_Enabled;
    if (index.column() == 0) ShowIcon(o, first);
  }

  // The row's picture from the large list in the icon view, else the small one.
  void ShowIcon(QStyleOptionViewItem* o, const QModelIndex& first) const {
    // Only view 0 uses the large list; the table and views 1 and 2 use the small one. A missing
    // list or a null picture leaves the option untouched, so no space is set aside for an icon.
    const bool large = !table_ && owner_->View() == 0;
    const KivImageList* list = large ? owner_->Icons.data() : owner_->SmallIcons.data();
    const int i = first.data(large ? KivListView::IconRole : KivListView::SmallIconRole).toInt();
    const QPixmap picture = list ? list->Image(i) : QPixmap();
    if (picture.isNull()) return;
    o->icon = QIcon(picture);
    // The picture is drawn at its own size, whatever icon size SetView gave the view.
    o->decorationSize = picture.size();
    o->features |= QStyleOptionViewItem::HasDecoration;
  }

 private:
  KivListView* owner_;
  bool table_;
};

// Whether `trigger` opens an editor now (Qt's delayed click edit arrives as
// AllEditTriggers when its timer fires).
bool OpensEditor(const QAbstractItemView* v, bool editing, const QModelIndex& index,
                 QAbstractItemView::EditTrigger trigger) {
  if (!index.isValid() || editing) return false;
  if (trigger == QAbstractItemView::AllEditTriggers) return true;
  // With manual label editing the view lacks the F2 trigger. The key then has to fall through to
  // Qt, which refuses it; otherwise the program would be asked about an edit that never opens.
  return trigger == QAbstractItemView::EditKeyPressed && (v->editTriggers() & QAbstractItemView::EditKeyPressed);
}

}  // namespace

// ------------------------------------------------------------------ the two views

template <class View>
KivListViewPane<View>::KivListViewPane(KivListView* owner) : View(owner), owner_(owner) {}

template <class View>
void KivListViewPane<View>::mousePressEvent(QMouseEvent* e) {
  clicks_.Pressed(e);
  View::mousePressEvent(e);
}

template <class View>
void KivListViewPane<View>::mouseReleaseEvent(QMouseEvent* e) {
  // Qt's release handling emits signals, and a handler may delete this view. The guard is tested
  // before clicks_ or owner_ is touched.
  QPointer<KivListViewPane> self = this;
  View::mouseReleaseEvent(e);
  if (self && clicks_.Released(e)) owner_->ViewClicked();
}

// A double click arrives as press, release, double click, release. The first release has already
// been sent on as a click. Qt may handle the double click as another press, which sets the pressed
// flag again, so DoubleClicked marks the last release as no click. Any button sets that mark, but
// only the left one is reported.
template <class View>
void KivListViewPane<View>::mouseDoubleClickEvent(QMouseEvent* e) {
  QPointer<KivListViewPane> self = this;
  View::mouseDoubleClickEvent(e);
  if (!self) return;
  clicks_.DoubleClicked();
  if (e->button() == Qt::LeftButton) owner_->ViewDoubleClicked();
}

template class KivListViewPane<QListView>;
template class KivListViewPane<QTreeView>;

KivListIconView::KivListIconView(KivListView* owner) : KivListViewPane(owner) {
  setFrameShape(QFrame::NoFrame);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  // The table shares this selection, so selecting an item here has to take its whole row,
  // sub-items included.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setItemDelegate(new KivListDelegate(owner, false));
}

// Asks the owner before an editor opens. Triggers that open nothing yet, such as the first stage
// of a click on the selected row, go straight to Qt, so the program is asked once, when the
// delayed edit really starts.
bool KivListIconView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!OpensEditor(this, Editing(), index, trigger)) return QListView::edit(index, trigger, event);
  QPointer<KivListIconView> self = this;
  // MayEdit can run program code that sorts or removes rows or destroys the view. The persistent
  // index follows its row through a sort and turns invalid if the row goes, and the guard shows
  // whether the view still exists.
  const QPersistentModelIndex at(index.siblingAtColumn(0));
  if (!owner_->MayEdit(at) || !self || !at.isValid()) return false;
  return QListView::edit(at, trigger, event);
}

KivListDetailView::KivListDetailView(KivListView* owner) : KivListViewPane(owner) {
  setFrameShape(QFrame::NoFrame);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSortingEnabled(false);  // a header click is the program's: ColumnClick
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  // Without clickable sections the header sends no sectionClicked, and ColumnClicked would never
  // be emitted.
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  // A stretched last section would take the free space instead of keeping the width SetColumnWidth
  // gave it.
  header()->setStretchLastSection(false);
  header()->setDefaultSectionSize(int(kDefaultColumnWidth));
  setItemDelegate(new KivListDelegate(owner, true));
}

// Works as in the icon view, but an edit always lands on the row's first cell: F2 with the current
// cell in column 2 opens the editor in column 0, the only editable column.
bool KivListDetailView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const QModelIndex first = index.siblingAtColumn(0);
  if (!OpensEditor(this, Editing(), first, trigger)) return QTreeView::edit(index, trigger, event);
  QPointer<KivListDetailView> self = this;
  const QPersistentModelIndex at(first);
  if (!owner_->MayEdit(at) || !self || !at.isValid()) return false;
  return QTreeView::edit(at, trigger, event);
}

// ------------------------------------------------------------------ the list view

KivListView::KivListView(QWidget* parent) : QFrame(parent), model_(new QStandardItemModel(0, 1, this)) {
  setFrameShape(QFrame::NoFrame);
  model_->setHeaderData(0, Qt::Horizontal, QString());
  icons_ = new KivListIconView(this);
  details_ = new KivListDetailView(this);
  icons_->setModel(model_);
  details_->setModel(model_);
  // setModel gives each view a selection model of its own, so the sharing has to come after both
  // setModel calls. Qt does not delete a selection model that is replaced, hence the table's first
  // one is deleted here.
  QItemSelectionModel* own = details_->selectionModel();
  details_->setSelectionModel(icons_->selectionModel());
  delete own;
  connect(details_->header(), &QHeaderView::sectionClicked, this, &KivListView::ColumnClicked);
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) { DataChanged(from, roles); });
  // Both calls push the members' starting values into the views, which would otherwise keep Qt's
  // defaults. They need both views to exist.
  ApplyEditTriggers();
  SetView(0);
}

QAbstractItemView* KivListView::ShownView() const {
  if (view_ == 3) return details_;
  return icons_;
}

void KivListView::SetView(int v) {
  if (v < 0 || v > 3) Fail(QStringLiteral("the list view has no such view"));
  // ShownView depends on view_, so the focus is read before view_ changes. Hiding the focused view
  // would lose the focus, so it is handed to the new one at the end.
  const bool hadFocus = ShownView()->hasFocus();
  view_ = v;
  if (v == 0) {
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(32, 32));
  } else {
    icons_->setViewMode(QListView::ListMode);
    icons_->setIconSize(QSize(16, 16));
    // View 1 fills rows from left to right, view 2 fills columns from top to bottom; wrapping
    // starts the next row or column at the edge.
    icons_->setFlow(v == 1 ? QListView::LeftToRight : QListView::TopToBottom);
    icons_->setWrapping(true);
  }
  // Set again because Qt's icon mode defaults to items the user can drag about.
  icons_->setMovement(QListView::Static);
  icons_->setVisible(v != 3);
  details_->setVisible(v == 3);
  setFocusProxy(ShownView());
  if (hadFocus) ShownView()->setFocus();
}

// A new frame shape changes contentsRect without a resize event, so both views are placed again
// here. No layout does it for them.
void KivListView::SetBorder(bool on) {
  setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
  icons_->setGeometry(contentsRect());
  details_->setGeometry(contentsRect());
}

void KivListView::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  icons_->setGeometry(contentsRect());
  details_->setGeometry(contentsRect());
}

// ------------------------------------------------------------------ rows

int KivListView::AddRow(const QString& text, int icon) {
  QList<QStandardItem*> cells;
  const int columns = model_->columnCount();
  // One cell per model column, so later writes to sub-items find an item. The model keeps at least
  // one column, which makes cells[0] valid even before a column is added.
  for (int c = 0; c < columns; ++c) {
    auto* cell = new KivListCell(c == 0 ? text : QString());
    cell->setEditable(c == 0);
    cells << cell;
  }
  // The first cell is filled before it joins the model, so none of this reaches DataChanged and no
  // ItemChecked is emitted for a new row.
  cells[0]->setCheckable(checkboxes_);
  if (checkboxes_) cells[0]->setCheckState(Qt::Unchecked);
  cells[0]->setData(icon, IconRole);
  cells[0]->setData(icon, SmallIconRole);
  model_->appendRow(cells);
  // Appending does not sort by itself. The returned number holds until the next sort or removal
  // moves the row.
  return model_->rowCount() - 1;
}

bool KivListView::SetRowKey(int row, const QString& key) {
  QStandardItem* cell = Cell(row, 0);
  if (!cell || key.isEmpty()) return false;
  const QString k = NameKey(key);
  // Validity is tested, not mere presence: an entry whose row is gone has an invalid index, and
  // its key may be used again.
  if (rowKeys_.value(k).isValid()) return false;
  // The persistent index moves with its row, so the key still finds it after sorting or after rows
  // above it are removed.
  rowKeys_.insert(k, QPersistentModelIndex(cell->index()));
  cell->setData(key, KeyRole);
  return true;
}

int KivListView::RowOfKey(const QString& key) const {
  const QPersistentModelIndex at = rowKeys_.value(NameKey(key));
  return at.isValid() ? at.row() : -1;
}

QStandardItem* KivListView::Cell(int row, int column) const {
  if (row < 0 || row >= model_->rowCount() || column < 0 || column >= model_->columnCount()) return nullptr;
  return model_->item(row, column);
}

QString KivListView::CellText(int row, int column) const {
  const QStandardItem* cell = Cell(row, column);
  return cell ? cell->text() : QString();
}

// In a sorted list the row may have moved when this returns, so the same row number can then mean
// another row. The use of the cell after the check relies on Fail not returning.
void KivListView::SetCellText(int row, int column, const QString& text) {
  QStandardItem* cell = Cell(row, column);
  if (!cell) Fail(QStringLiteral("the list view has no such cell"));
  cell->setText(text);
  KeepSorted();
}

void KivListView::SetChecked(int row, bool on) {
  QStandardItem* cell = Cell(row, 0);
  if (!cell) Fail(QStringLiteral("the list view has no such row"));
  // The flag makes DataChanged skip ItemChecked, which is for the user's checks only. The signal
  // comes during setCheckState, so the flag need only span that call.
  programWrite_ = true;
  cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  programWrite_ = false;
}

// A row out of range is ignored here. The key is read and dropped before the row goes, as it is
// stored in the row's first cell.
void KivListView::RemoveRow(int row) {
  if (!Cell(row, 0)) return;
  rowKeys_.remove(NameKey(model_->item(row, 0)->data(KeyRole).toString()));
  model_->removeRow(row);
}

void KivListView::ClearRows() {
  rowKeys_.clear();
  model_->removeRows(0, model_->rowCount());
}

// The user's check of a row is をチェック; an edited text keeps a sorted list in order.
void KivListView::DataChanged(const QModelIndex& from, const QList<int>& roles) {
  if (sorting_) return;
  if (!programWrite_ && from.column() == 0 && roles.contains(Qt::CheckStateRole)) emit ItemChecked(from.row());
  // An empty role list means that anything may have changed. The sort is queued because this runs
  // in the middle of a cell's change, for instance while an editor commits its text, and rows
  // should not move under that.
  if (sorted_ && (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)))
    QMetaObject::invokeMethod(this, &KivListView::KeepSorted, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ columns

bool KivListView::AddColumn(const QString& caption, const QString& key) {
  // Keyless columns store an empty string and may repeat; only real keys must be unique.
  const QString k = key.isEmpty() ? QString() : NameKey(key);
  if (!k.isEmpty() && columnKeys_.contains(k)) return false;
  const int c = ColumnCount();
  // The model starts with one column for the row texts, so the first added column takes that one
  // over: count 0 against 1 adds nothing. The second, 1 against 1, widens the model and gives each
  // existing row an empty, read-only cell.
  if (c >= model_->columnCount()) {
    model_->setColumnCount(c + 1);
    for (int r = 0; r < model_->rowCount(); ++r) {
      auto* cell = new KivListCell(QString());
      cell->setEditable(false);
      model_->setItem(r, c, cell);
    }
  }
  columnKeys_ << k;
  columnWidths_ << kDefaultColumnWidth;
  model_->setHeaderData(c, Qt::Horizontal, caption);
  details_->header()->resizeSection(c, int(kDefaultColumnWidth));
  return true;
}

int KivListView::ColumnOfKey(const QString& key) const {
  // Keyless columns hold an empty string in the list, so an empty key must not be searched for; it
  // would find one of them.
  if (key.isEmpty()) return -1;
  return int(columnKeys_.indexOf(NameKey(key)));
}

void KivListView::ClearColumns() {
  columnKeys_.clear();
  columnWidths_.clear();
  // Column 0 stays because it holds the row texts; the sub-items are dropped. Its caption and
  // alignment are reset so that the next added column starts afresh.
  model_->setColumnCount(1);
  model_->setHeaderData(0, Qt::Horizontal, QString());
  model_->setHeaderData(0, Qt::Horizontal, QVariant(), Qt::TextAlignmentRole);
}

QString KivListView::ColumnCaption(int column) const {
  return model_->headerData(column, Qt::Horizontal).toString();
}

void KivListView::SetColumnCaption(int column, const QString& caption) {
  model_->setHeaderData(column, Qt::Horizontal, caption);
}

double KivListView::ColumnWidth(int column) const { return columnWidths_.value(column); }

void KivListView::SetColumnWidth(int column, double width) {
  if (column < 0 || column >= ColumnCount() || width < 0 || width > 32767)
    Fail(QStringLiteral("the column refused the width"));
  // The exact value is kept for reading back while the header gets whole pixels: 96.4 is shown as
  // 96 and still reads 96.4.
  columnWidths_[column] = width;
  details_->header()->resizeSection(column, qRound(width));
}

int KivListView::ColumnAlignment(int column) const {
  // A column never aligned has no value, which reads as 0 and so as left. The tests are on bits
  // because the stored value also carries the vertical centring.
  const int a = model_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  return 0;
}

void KivListView::SetColumnAlignment(int column, int alignment) {
  static const Qt::Alignment kinds[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  if (column < 0 || column >= ColumnCount() || alignment < 0 || alignment > 2)
    Fail(QStringLiteral("the column refused the alignment"));
  model_->setHeaderData(column, Qt::Horizontal, int(kinds[alignment] | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

// Turns the header's place, from 0, into one from 1. Qt gives -1 for a column it does not know, so
// that yields 0.
int KivListView::ColumnPosition(int column) const { return details_->header()->visualIndex(column) + 1; }

void KivListView::MoveColumn(int column, int position) {
  if (column < 0 || column >= ColumnCount() || position < 1 || position > ColumnCount())
    Fail(QStringLiteral("the column cannot be moved there"));
  QHeaderView* h = details_->header();
  // Moves only the shown place; column numbers, keys and cells stay. With columns 0, 1, 2, moving
  // column 2 to position 1 calls moveSection(2, 0) and shows 2, 0, 1.
  h->moveSection(h->visualIndex(column), position - 1);
}

// ------------------------------------------------------------------ selection

int KivListView::SelectedRow() const {
  const QItemSelectionModel* s = icons_->selectionModel();
  const QModelIndex current = s->currentIndex();
  // With several rows selected the current one wins. The current row may itself be unselected, and
  // then the topmost selected row is taken.
  if (current.isValid() && s->isSelected(current.siblingAtColumn(0))) return current.row();
  const QList<int> rows = SelectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

QList<int> KivListView::SelectedRows() const {
  QList<int> rows;
  // Whole rows are selected, so each has one index per column; taking column 0 counts it once. Qt
  // gives them in no useful order, hence the sort.
  for (const QModelIndex& i : icons_->selectionModel()->selectedIndexes())
    if (i.column() == 0) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void KivListView::SelectRow(int row) {
  if (!Cell(row, 0)) Fail(QStringLiteral("the list view has no such row"));
  const QModelIndex at = model_->index(row, 0);
  // With multiple selection the row is added to those already selected, otherwise it replaces
  // them. It becomes the current row in both cases, so SelectedRow then returns it.
  const auto how = (multiSelect_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                   QItemSelectionModel::Rows;
  icons_->selectionModel()->setCurrentIndex(at, how);
  ShownView()->scrollTo(at);
}

// ------------------------------------------------------------------ sorting

void KivListView::Resort() {
  // SetSortKey stores any number; one without a column leaves the rows in the order they have.
  if (sortKey_ < 0 || sortKey_ >= model_->columnCount()) return;
  sorting_ = true;
  model_->sort(sortKey_, sortOrder_ == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
  sorting_ = false;
}

void KivListView::KeepSorted() {
  if (sorted_ && !held_ && !sorting_) Resort();
}

// Holds nest: after two holds the first release leaves the count at 1 and sorts nothing, the
// second sorts. The count must not fall below 0, since KeepSorted takes any other value for a
// hold.
void KivListView::ReleaseSort() {
  if (held_ > 0) --held_;
  KeepSorted();
}

void KivListView::SetSortKey(int k) {
  sortKey_ = k;
  KeepSorted();
}

void KivListView::SetSortOrder(int o) {
  if (o != 0 && o != 1) Fail(QStringLiteral("the list view has no such sort order"));
  sortOrder_ = o;
  KeepSorted();
}

// Switching off leaves the rows in their present order; the order before sorting is not kept.
void KivListView::SetSorted(bool on) {
  sorted_ = on;
  KeepSorted();
}

// ------------------------------------------------------------------ options

void KivListView::SetMultiSelect(bool on) {
  multiSelect_ = on;
  const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  icons_->setSelectionMode(mode);
  details_->setSelectionMode(mode);
}

void KivListView::SetCheckboxes(bool on) {
  checkboxes_ = on;
  // Giving or taking check states changes the first cells, and without the flag each change would
  // be reported as the user's check.
  programWrite_ = true;
  for (int r = 0; r < model_->rowCount(); ++r) {
    QStandardItem* cell = model_->item(r, 0);
    cell->setCheckable(on);
    if (on && !cell->data(Qt::CheckStateRole).isValid()) cell->setCheckState(Qt::Unchecked);
    // The box is drawn as long as the cell has a check state, so making the cell uncheckable is
    // not enough; the value has to go too.
    if (!on) cell->setData(QVariant(), Qt::CheckStateRole);
  }
  programWrite_ = false;
}

void KivListView::SetColumnHeadersShown(bool on) {
  headersShown_ = on;
  details_->setHeaderHidden(!on);
}

bool KivListView::AllowColumnReorder() const { return details_->header()->sectionsMovable(); }

void KivListView::SetAllowColumnReorder(bool on) { details_->header()->setSectionsMovable(on); }

void KivListView::SetFullRowSelect(bool on) {
  // The delegate reads the option each time it paints, so a repaint is all it takes.
  fullRowSelect_ = on;
  details_->viewport()->update();
}

void KivListView::SetGridLines(bool on) {
  gridLines_ = on;
  details_->viewport()->update();
}

void KivListView::SetHoverSelection(bool on) {
  hoverSelection_ = on;
  icons_->setMouseTracking(true);
  details_->setMouseTracking(true);
  auto select = [this](const QModelIndex& i) {
    if (hoverSelection_ && i.isValid()) SelectRow(i.row());
  };
  // Old connections are dropped first, so that switching on twice does not select twice for each
  // row entered.
  disconnect(icons_, &QAbstractItemView::entered, this, nullptr);
  disconnect(details_, &QAbstractItemView::entered, this, nullptr);
  if (!on) return;
  connect(icons_, &QAbstractItemView::entered, this, select);
  connect(details_, &QAbstractItemView::entered, this, select);
}

void KivListView::SetLabelEdit(int mode) {
  labelEdit_ = mode;
  ApplyEditTriggers();
}

// Mode 0 lets F2 and a click on the selected row start an edit. Any other value turns off the
// user's triggers, while StartLabelEdit still works because Qt does not check triggers for a
// direct edit call.
void KivListView::ApplyEditTriggers() {
  const QAbstractItemView::EditTriggers t =
      labelEdit_ == 0 ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                      : QAbstractItemView::NoEditTriggers;
  icons_->setEditTriggers(t);
  details_->setEditTriggers(t);
}

bool KivListView::MayEdit(const QModelIndex& index) {
  if (!index.isValid()) return false;
  // The list view may be destroyed while BeforeLabelEdit runs. The answer is then no, so the
  // calling view starts no edit.
  QPointer<KivListView> self = this;
  const bool may = BeforeLabelEdit(ObjectOf(this), ListViewTypeWord());
  return may && self;
}

void KivListView::SetImageLists(KivImageList* large, KivImageList* small) {
  Icons = large;
  SmallIcons = small;
  // Either list may be null. Only the shown view needs the repaint, as a hidden one is painted
  // when it is shown.
  for (KivImageList* list : {large, small})
    if (list) connect(list, &KivImageList::Changed, this, [this] { ShownView()->viewport()->update(); });
}

QWidget* KivListView::OpenEditor() const {
  QAbstractItemView* v = ShownView();
  if (!(view_ == 3 ? details_->Editing() : icons_->Editing())) return nullptr;
  // Editors open in the first column only, while the table's current cell may be in another one.
  return v->indexWidget(v->currentIndex().siblingAtColumn(0));
}

void KivListView::StartLabelEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  QAbstractItemView* v = ShownView();
  v->setFocus();
  // This passes through the view's edit override, so the program's own request is also put to
  // MayEdit and can be refused.
  v->edit(model_->index(row, 0));
}

// ------------------------------------------------------------------ the facade

KivListViewObject::KivListViewObject(KivListView* view, const QString& controlName, int index, KivWindow* window)
    : KivStyledObject(view, controlName, index, window) {}

int KivListViewObject::BorderStyle() const { return List()->frameShape() == QFrame::NoFrame ? 0 : 1; }

// Any value but 0 gives the border and reads back as 1.
void KivListViewObject::SetBorderStyle(int s) {
  List()->SetBorder(s != 0);
}

// Programs count items from 1 and the widget counts rows from 0: item 1 is row 0. A number out of
// range removes nothing and gives false.
bool KivListViewObject::RemoveItemAt(int n) {
  KivListView* lv = List();
  if (n < 1 || n > lv->RowCount()) return false;
  lv->RemoveRow(n - 1);
  return true;
}

// The word is built once and lives as long as the program, so callers may keep the reference.
const QString& ListViewTypeWord() {
  static const QString word = QStringLiteral("リストビュー");
  return word;
}

// Gives null both for no object and for one whose widget is not a list view, so callers have to
// test the result.
KivListView* ListViewOf(const KivObject* obj) { return obj ? qobject_cast<KivListView*>(obj->Widget()) : nullptr; }

}  // namespace kiv
