// The tree view a program adds at run time (ツリービュー): nodes with a key, a
// caption, a picture and a picture shown while open, found by key and by their
// place in the order they were made; full paths join the captions from the top
// with the tree's path separator.
#pragma once
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVariant>
#include <functional>

#include "window/kivobject.h"

class QTimer;

namespace kiv {

class KivImageList;
class KivWindow;
class xEventHandle;
struct FamilyEventSpec;

// One node. Its key lives in the tree's key hash too; set it through the tree.
class KivTreeNode : public QTreeWidgetItem {
 public:
  KivTreeNode() = default;
  // a sorted parent orders its children by caption, letter case ignored
  bool operator<(const QTreeWidgetItem& other) const override;

  QString Key;
  QVariant Image;          // a position in the tree's image list, or an image key; none: no picture
  QVariant ExpandedImage;  // shown while the node is open
  QString Tag;
  bool Sorted = false;
  bool HasBackColor = false, HasForeColor = false;
  int ShownCheck = Qt::Unchecked;  // the check state the program last saw
};

// Where a new node goes, relative to another.
enum class NodePlace { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

class KivTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit KivTreeView(QWidget* parent);

  // A new node with the caption. Without a relative it goes last at the top
  // level; a relative of another tree, or none for a placement that needs one,
  // fails.
  KivTreeNode* AddNode(KivTreeNode* relative, NodePlace place, const QString& text);
  // Removes the node and every node below it.
  void RemoveNode(KivTreeNode* node);
  void ClearNodes();

  // positions count from 1 in the order the nodes were made
  int NodeCount() const { return order_.size(); }
  KivTreeNode* NodeAt(int position) const;
  int PositionOf(const KivTreeNode* node) const;
  const QList<KivTreeNode*>& Nodes() const { return order_; }
  KivTreeNode* NodeByKey(const QString& key) const;
  // the key with one separator at its end dropped: 「書類\」 is 「書類」
  KivTreeNode* NodeByPath(const QString& path) const;
  QString WithoutLastSeparator(const QString& path) const;
  KivTreeNode* SelectedNode() const;
  void SelectNode(KivTreeNode* node);

  // False when another node holds the key: the node keeps the key it had.
  bool SetKey(KivTreeNode* node, const QString& key);
  void ClearKey(KivTreeNode* node);
  QString FullPath(const KivTreeNode* node) const;
  static KivTreeNode* RootOf(KivTreeNode* node);

  QString PathSeparator = QStringLiteral("\\");

  // Checks the node, or clears it, without running をチェック.
  void SetChecked(KivTreeNode* node, bool on);
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool on);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool on);
  // the children of the node kept in caption order from now on
  void SetSorted(KivTreeNode* node, bool on);
  // Its ancestors opened and the tree scrolled to it; false when a procedure
  // run on the way took the node away.
  bool EnsureVisible(KivTreeNode* node);
  static bool AllAncestorsExpanded(const KivTreeNode* node);

  // 0: a click on the selected node or F2 edits its caption; 1: only the program starts an edit
  int LabelEdit = 0;
  // Asked before an edit opens: false keeps it closed. The control may be
  // gone when it returns. A finished edit asks the program through the
  // tree's delegate before the node takes the caption.
  std::function<bool()> MayEditLabel;
  void StartLabelEdit();
  using QTreeWidget::edit;

  // Where a user finds the node a path or 「3番目」 names (a last separator
  // dropped), opened and scrolled to, in the viewport; empty when none.
  Q_INVOKABLE QRect ItemRect(const QString& item);

  // The list the pictures come from (slot 0 of the tree's holder), and the
  // picture of one of its entries (a position or key); none: no picture.
  QPointer<KivImageList> ImageList;
  std::function<QIcon(const QVariant&)> ImageOf;
  void RefreshPictures();
  void RefreshPicture(KivTreeNode* node);

  bool HotTracking = false;
  bool FullRowSelect = false;

 signals:
  // the user checked or cleared a node's check box
  void NodeCheck();

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Forget(KivTreeNode* node);
  QList<KivTreeNode*> order_;
  QHash<QString, KivTreeNode*> keys_;  // by NameKey
  bool checkboxes_ = false;
  bool hideSelection_ = false;
  int quiet_ = 0;  // program changes of check boxes
  QTimer* clickEdit_ = nullptr;
  QPersistentModelIndex pendingEdit_;
};

// The facade: the members the settings and the factory's first settings use.
class KivTreeViewObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString PathSeparator READ PathSeparator WRITE SetPathSeparator)
  Q_PROPERTY(double Indentation READ Indentation WRITE SetIndentation)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
  Q_PROPERTY(int LabelEdit READ LabelEdit WRITE SetLabelEdit)
  Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE SetCheckboxes)
  Q_PROPERTY(bool HotTracking READ HotTracking WRITE SetHotTracking)
  Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE SetFullRowSelect)

 public:
  using KivStyledObject::KivStyledObject;
  KivTreeView* Tree() const { return qobject_cast<KivTreeView*>(Widget()); }

  QString PathSeparator() const { return Tree()->PathSeparator; }
  void SetPathSeparator(const QString& s);
  double Indentation() const { return Tree()->indentation(); }
  void SetIndentation(double v);
  bool HideSelection() const { return Tree()->HideSelection(); }
  void SetHideSelection(bool on) { Tree()->SetHideSelection(on); }
  int LabelEdit() const { return Tree()->LabelEdit; }
  void SetLabelEdit(int v) { Tree()->LabelEdit = v; }
  bool Checkboxes() const { return Tree()->Checkboxes(); }
  void SetCheckboxes(bool on) { Tree()->SetCheckboxes(on); }
  bool HotTracking() const { return Tree()->HotTracking; }
  void SetHotTracking(bool on) { Tree()->HotTracking = on; }
  bool FullRowSelect() const { return Tree()->FullRowSelect; }
  void SetFullRowSelect(bool on) { Tree()->FullRowSelect = on; }
  int oleDropMode = 0;

  Q_INVOKABLE void ClearItems() { Tree()->ClearNodes(); }
  Q_INVOKABLE bool RemoveItemAt(int n);
  Q_INVOKABLE void StartLabelEdit() { Tree()->StartLabelEdit(); }
};

// The tree-view widget behind a tree facade; none for another object.
KivTreeView* TreeViewOf(const KivObject* obj);

// The class row's parts: the widget and facade, the sink's connections, and
// the row of its focus, key, mouse and drop events.
KivObject* MakeTreeView(KivWindow* window, QWidget* parent, const QString& controlName, int index);
void ConnectTreeView(xEventHandle& sink, KivObject* obj);
extern const FamilyEventSpec kTreeViewEvents;

}  // namespace kiv
