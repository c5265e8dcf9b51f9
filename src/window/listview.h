// The list view a program adds at run time (リストビュー): rows with a text, a
// key, an icon index and one sub-item per further column; keyed column
// headers; the large- and small-icon image lists. One item model is shown
// through a list (icons, small icons, plain list) or through a table with a
// header (詳細), with one selection for both.
#pragma once
#include <QFrame>
#include <QHash>
#include <QListView>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

#include "window/families.h"
#include "window/imagelist.h"
#include "window/kivobject.h"

namespace kiv {

class KivListView;
class xEventHandle;

// The two views send the user's clicks on to the list view: after Qt's own
// release handling (so を離す runs before をクリック), and never the release
// that ends a double click.
// A view's left-button click: a release after a press, unless it ends a
// double click (which is the view's double click alone).
class ViewClicks {
 public:
  void Pressed(const QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }
  void DoubleClicked() { afterDouble_ = true; }
  // True when the release makes a click.
  bool Released(const QMouseEvent* e) {
    const bool click = pressed_ && !afterDouble_ && e->button() == Qt::LeftButton;
    pressed_ = afterDouble_ = false;
    return click;
  }

 private:
  bool pressed_ = false, afterDouble_ = false;
};

// What both views of a list view share: the user's clicks, sent on to the
// list view (the members are instantiated in listview.cpp for both views).
template <class View>
class KivListViewPane : public View {
 public:
  explicit KivListViewPane(KivListView* owner);
  bool Editing() const { return this->state() == View::EditingState; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

  KivListView* owner_;
  ViewClicks clicks_;
};

class KivListIconView : public KivListViewPane<QListView> {
  Q_OBJECT
 public:
  explicit KivListIconView(KivListView* owner);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class KivListDetailView : public KivListViewPane<QTreeView> {
  Q_OBJECT
 public:
  explicit KivListDetailView(KivListView* owner);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class KivListView : public QFrame {
  Q_OBJECT
 public:
  // Data of a row's first cell beyond its text.
  enum Role { KeyRole = Qt::UserRole + 1, IconRole, SmallIconRole, TagRole, GhostedRole };

  explicit KivListView(QWidget* parent);

  QStandardItemModel* Model() const { return model_; }
  QAbstractItemView* ShownView() const;
  KivListIconView* IconView() const { return icons_; }
  KivListDetailView* DetailView() const { return details_; }

  // 0 large icons, 1 small icons, 2 plain list, 3 details
  int View() const { return view_; }
  void SetView(int v);
  // A border of its own (BorderStyle 1) around both views.
  void SetBorder(bool on);

  // Rows, from 0 in the shown order.
  int RowCount() const { return model_->rowCount(); }
  // A new last row; its icon index goes to both image lists (0: none).
  int AddRow(const QString& text, int icon);
  // False when the key is taken (keys compare as names) or empty.
  bool SetRowKey(int row, const QString& key);
  int RowOfKey(const QString& key) const;
  QStandardItem* Cell(int row, int column) const;
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);
  // A check the program sets: no をチェック.
  void SetChecked(int row, bool on);
  void RemoveRow(int row);
  void ClearRows();

  // Columns, from 0 in the order they were added (Qt's logical order).
  int ColumnCount() const { return int(columnKeys_.size()); }
  // False when the key is taken already.
  bool AddColumn(const QString& caption, const QString& key);
  int ColumnOfKey(const QString& key) const;
  void ClearColumns();
  QString ColumnCaption(int column) const;
  void SetColumnCaption(int column, const QString& caption);
  double ColumnWidth(int column) const;
  void SetColumnWidth(int column, double width);
  int ColumnAlignment(int column) const;  // 0 left, 1 right, 2 centre
  void SetColumnAlignment(int column, int alignment);
  int ColumnPosition(int column) const;   // the shown place, from 1
  void MoveColumn(int column, int position);

  // The selected row (-1: none) and every selected row.
  int SelectedRow() const;
  QList<int> SelectedRows() const;
  void SelectRow(int row);

  // Sorting: by the texts of column SortKey, SortOrder 0 ascending; while
  // Sorted, rows stay in that order as they are added and edited.
  int SortKey() const { return sortKey_; }
  void SetSortKey(int k);
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int o);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool on);
  // Rows added between Hold and Release are sorted once, at the release.
  void HoldSort() { ++held_; }
  void ReleaseSort();
  // Sorts again when Sorted and not held.
  void KeepSorted();

  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool on);
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool on);
  bool ColumnHeadersShown() const { return headersShown_; }
  void SetColumnHeadersShown(bool on);
  bool AllowColumnReorder() const;
  void SetAllowColumnReorder(bool on);
  bool FullRowSelect() const { return fullRowSelect_; }
  void SetFullRowSelect(bool on);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool on);
  bool HoverSelection() const { return hoverSelection_; }
  void SetHoverSelection(bool on);
  // 0 automatic: F2 or a click on the selected row edits its label; 1 manual.
  int LabelEdit() const { return labelEdit_; }
  void SetLabelEdit(int mode);
  // Edits the selected row's label, as the program asks (both modes).
  void StartLabelEdit();
  // The label-edit protocol before an edit of `index` opens.
  bool MayEdit(const QModelIndex& index);

  // The editor of a label being edited, or none.
  QWidget* OpenEditor() const;

  // The image lists of the holder, none until a first picture; rows show
  // their icon index in one of them (the large one in the icon view).
  QPointer<KivImageList> Icons, SmallIcons;
  void SetImageLists(KivImageList* large, KivImageList* small);

  // From the views, to the sink.
  void ViewClicked() { emit Clicked(); }
  void ViewDoubleClicked() { emit DoubleClicked(); }

 signals:
  void Clicked();
  void DoubleClicked();
  void ColumnClicked(int column);
  void ItemChecked(int row);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Resort();
  void ApplyEditTriggers();
  void DataChanged(const QModelIndex& from, const QList<int>& roles);
  QStandardItemModel* model_;
  KivListIconView* icons_;
  KivListDetailView* details_;
  QStringList columnKeys_;       // name keys, by column
  QList<double> columnWidths_;   // as written, by column
  QHash<QString, QPersistentModelIndex> rowKeys_;  // name key → first cell
  int view_ = 0;
  int sortKey_ = 0, sortOrder_ = 0;
  bool sorted_ = false, sorting_ = false, programWrite_ = false;
  int held_ = 0;
  bool multiSelect_ = false, checkboxes_ = false, headersShown_ = true;
  bool fullRowSelect_ = false, gridLines_ = false, hoverSelection_ = false;
  int labelEdit_ = 0;
};

// The facade of a list view: the members its settings read and write.
class KivListViewObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(int View READ View WRITE SetView)
  Q_PROPERTY(int Arrange MEMBER arrange)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
  Q_PROPERTY(bool HideSelection MEMBER hideSelection)
  Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE SetFullRowSelect)
  Q_PROPERTY(bool GridLines READ GridLines WRITE SetGridLines)
  Q_PROPERTY(bool HoverSelection READ HoverSelection WRITE SetHoverSelection)
  Q_PROPERTY(bool HotTracking MEMBER hotTracking)
  Q_PROPERTY(bool FlatScrollBar MEMBER flatScrollBar)
  Q_PROPERTY(bool HideColumnHeaders READ HideColumnHeaders WRITE SetHideColumnHeaders)
  Q_PROPERTY(bool AllowColumnReorder READ AllowColumnReorder WRITE SetAllowColumnReorder)
  Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE SetCheckboxes)
  Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
  Q_PROPERTY(int LabelEdit READ LabelEdit WRITE SetLabelEdit)
  Q_PROPERTY(int SortKey READ SortKey WRITE SetSortKey)
  Q_PROPERTY(int SortOrder READ SortOrder WRITE SetSortOrder)
  Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)

 public:
  KivListViewObject(KivListView* view, const QString& controlName, int index, KivWindow* window);
  KivListView* List() const { return qobject_cast<KivListView*>(Widget()); }

  int View() const { return List()->View(); }
  void SetView(int v) { List()->SetView(v); }
  int BorderStyle() const;
  void SetBorderStyle(int s);
  bool FullRowSelect() const { return List()->FullRowSelect(); }
  void SetFullRowSelect(bool on) { List()->SetFullRowSelect(on); }
  bool GridLines() const { return List()->GridLines(); }
  void SetGridLines(bool on) { List()->SetGridLines(on); }
  bool HoverSelection() const { return List()->HoverSelection(); }
  void SetHoverSelection(bool on) { List()->SetHoverSelection(on); }
  bool HideColumnHeaders() const { return !List()->ColumnHeadersShown(); }
  void SetHideColumnHeaders(bool on) { List()->SetColumnHeadersShown(!on); }
  bool AllowColumnReorder() const { return List()->AllowColumnReorder(); }
  void SetAllowColumnReorder(bool on) { List()->SetAllowColumnReorder(on); }
  bool Checkboxes() const { return List()->Checkboxes(); }
  void SetCheckboxes(bool on) { List()->SetCheckboxes(on); }
  bool MultiSelect() const { return List()->MultiSelect(); }
  void SetMultiSelect(bool on) { List()->SetMultiSelect(on); }
  int LabelEdit() const { return List()->LabelEdit(); }
  void SetLabelEdit(int m) { List()->SetLabelEdit(m); }
  int SortKey() const { return List()->SortKey(); }
  void SetSortKey(int k) { List()->SetSortKey(k); }
  int SortOrder() const { return List()->SortOrder(); }
  void SetSortOrder(int o) { List()->SetSortOrder(o); }
  bool Sorted() const { return List()->Sorted(); }
  void SetSorted(bool on) { List()->SetSorted(on); }

  // The item commands (クリア, 消せ with a number, 編集).
  Q_INVOKABLE void ClearItems() { List()->ClearRows(); }
  Q_INVOKABLE bool RemoveItemAt(int n);
  Q_INVOKABLE void StartLabelEdit() { List()->StartLabelEdit(); }

  int arrange = 0;
  bool hideSelection = true;
  bool hotTracking = false;
  bool flatScrollBar = false;
  int oleDropMode = 0;
};

// リストビュー: the type word of its events.
const QString& ListViewTypeWord();

// The list view behind a program object, or none.
KivListView* ListViewOf(const KivObject* obj);

// The class row of 「リストビュー」: the widget and its facade, what the sink
// connects, and the focus, key, mouse and drop events of both views.
KivObject* MakeListView(KivWindow* window, QWidget* parent, const QString& controlName, int index);
void ConnectListView(xEventHandle& sink, KivObject* obj);
extern const FamilyEventSpec kListViewEvents;

// The builders of rows and icons (追加, 一覧, 詳細一覧).
// One row from a list line: its first cell is the text and the key (a key in
// use leaves the row keyless), the further cells the sub-items as far as
// there are columns.
void AddListViewRow(KivObject* listView, const QString& rowText, int icon);
// One row per CRLF line; in list mode a text without CRLF gives one row per
// comma item. An empty line adds nothing. The list view is repainted once.
void AddListViewLines(KivObject* listView, const QString& text, int icon, bool listMode);
// Puts the picture into both image lists of the list view (made on its first
// picture) and gives its index there; 0 for none.
int AddListViewIcon(KivObject* listView, const QString& pictureSpec);
// A picture (file[,icon index]) appended without key to the large (slot 0)
// or small (slot 1) image list, which a first row with a picture made; fails
// without it.
void AddListViewPicture(KivObject* listView, const QString& pictureSpec, int slot);
// A row's own picture in the large (slot 0) or small (slot 1) image list.
void SetListRowIcon(KivObject* listView, int row, const QString& pictureSpec, int slot);

}  // namespace kiv
