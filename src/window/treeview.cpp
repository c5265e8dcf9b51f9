// The tree view widget, its facade and what its event sink connects.
#include "window/treeview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/events.h"
#include "window/eventsink.h"
#include "window/kivwindow.h"
#include "window/labeledit.h"

namespace kiv {

namespace {

const QString kTypeWord = QStringLiteral("ツリービュー");

// The keys typed into a caption editor are the editor's: none goes up to the
// tree, whose key procedures would run for them.
class LabelEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // QLineEdit leaves keys it has no use for ignored, and Qt passes an ignored key event to the
  // parent. Accepting after the base call stops that, whatever the base decided.
  void keyPressEvent(QKeyEvent* e) override {
    QLineEdit::keyPressEvent(e);
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QLineEdit::keyReleaseEvent(e);
    e->accept();
  }
};

// The caption the user typed goes to the program before it reaches the node.
class TreeLabelDelegate : public LabelEditDelegate {
 public:
  explicit TreeLabelDelegate(QObject* parent) : LabelEditDelegate(kTypeWord, parent) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new LabelEditor(parent);
    e->setFrame(false);
    return e;
  }
};

}  // namespace

// This is the comparison sortChildren uses. It goes character by character, so "item10" comes
// before "item2".
bool KivTreeNode::operator<(const QTreeWidgetItem& other) const {
  return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
}

KivTreeView::KivTreeView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setItemDelegate(new TreeLabelDelegate(this));
  clickEdit_ = new QTimer(this);
  clickEdit_->setSingleShot(true);
  connect(clickEdit_, &QTimer::timeout, this, [this] {
    // The current node may have changed or gone while the timer ran, and then nothing opens. The
    // one-argument edit passes AllEditTriggers, so the request comes back through the override
    // below and MayEditLabel is still asked.
    if (pendingEdit_.isValid() && pendingEdit_ == currentIndex()) edit(pendingEdit_);
  });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    auto* node = static_cast<KivTreeNode*>(item);
    const QVariant state = node->data(0, Qt::CheckStateRole);
    // itemChanged also fires for captions and icons, so only a state different from ShownCheck
    // counts as a check. A quiet_ above zero marks a change made by the program.
    if (quiet_ || !state.isValid() || state.toInt() == node->ShownCheck) return;
    node->ShownCheck = state.toInt();
    // after the node has finished taking its state: the procedure may remove it
    QMetaObject::invokeMethod(this, &KivTreeView::NodeCheck, Qt::QueuedConnection);
  });
  // Opening or closing a node can switch it between Image and ExpandedImage, so its icon is chosen
  // again each time.
  auto picture = [this](QTreeWidgetItem* item) { RefreshPicture(static_cast<KivTreeNode*>(item)); };
  connect(this, &QTreeWidget::itemExpanded, this, picture);
  connect(this, &QTreeWidget::itemCollapsed, this, picture);
}

KivTreeNode* KivTreeView::AddNode(KivTreeNode* relative, NodePlace place, const QString& text) {
  if (relative && relative->treeWidget() != this) Fail(QStringLiteral("the node is not in this tree"));
  auto* node = new KivTreeNode();
  node->setText(0, text);
  node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable |
                 (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
  if (checkboxes_) {
    ++quiet_;
    node->setCheckState(0, Qt::Unchecked);
    --quiet_;
  }
  QTreeWidgetItem* parent = nullptr;
  // Without a relative, place is not looked at: the node goes last at the top level.
  if (!relative) {
    addTopLevelItem(node);
  } else if (place == NodePlace::Child) {
    parent = relative;
    relative->addChild(node);
  } else {
    parent = relative->parent();
    const int at = parent ? parent->indexOfChild(relative) : indexOfTopLevelItem(relative);
    const int count = parent ? parent->childCount() : topLevelItemCount();
    // With siblings A, B, C and B as the relative (at = 1, count = 3), First gives 0, Last 3, Next
    // 2 and Previous 1.
    const int pos = place == NodePlace::First ? 0 : place == NodePlace::Last ? count : place == NodePlace::Next ? at + 1 : at;
    if (parent) parent->insertChild(pos, node);
    else insertTopLevelItem(pos, node);
  }
  // Sorting after the insertion means a sorted parent overrides the position asked for. Top-level
  // nodes have no parent here and stay where they were put.
  if (parent && static_cast<KivTreeNode*>(parent)->Sorted) parent->sortChildren(0, Qt::AscendingOrder);
  // order_ records creation order, not display order, so sorting or inserting between siblings
  // never changes a node's position number.
  order_.append(node);
  return node;
}

// Takes a whole subtree out of order_ and keys_. It must run before the node is deleted, because
// Qt deletes the children with it and both containers hold plain pointers.
void KivTreeView::Forget(KivTreeNode* node) {
  for (int i = 0; i < node->childCount(); ++i) Forget(static_cast<KivTreeNode*>(node->child(i)));
  ClearKey(node);
  order_.removeOne(node);
}

void KivTreeView::RemoveNode(KivTreeNode* node) {
  if (!node || node->treeWidget() != this) return;
  Forget(node);
  delete node;
}

void KivTreeView::ClearNodes() {
  // Both containers are emptied before clear() deletes the nodes, so no lookup can return a node
  // that is being destroyed.
  order_.clear();
  keys_.clear();
  clear();
}

KivTreeNode* KivTreeView::NodeAt(int position) const {
  return position >= 1 && position <= order_.size() ? order_[position - 1] : nullptr;
}

int KivTreeView::PositionOf(const KivTreeNode* node) const {
  // indexOf gives -1 for a node not in the list, which becomes 0, the value for no position. The
  // search is linear in the number of nodes.
  return int(order_.indexOf(const_cast<KivTreeNode*>(node))) + 1;
}

KivTreeNode* KivTreeView::NodeByKey(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  return keys_.value(NameKey(key));
}

// Cuts the separator's full length, and only once: with "\" as separator, "A\B\\" becomes "A\B\".
QString KivTreeView::WithoutLastSeparator(const QString& path) const {
  return path.endsWith(PathSeparator) ? path.left(path.size() - PathSeparator.size()) : path;
}

// The path is looked up as a key, not followed caption by caption, so a node is found only if its
// key was set to that path.
KivTreeNode* KivTreeView::NodeByPath(const QString& path) const { return NodeByKey(WithoutLastSeparator(path)); }

KivTreeNode* KivTreeView::SelectedNode() const {
  const QList<QTreeWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? nullptr : static_cast<KivTreeNode*>(chosen.first());
}

void KivTreeView::SelectNode(KivTreeNode* node) {
  if (node && node->treeWidget() == this) setCurrentItem(node);
}

bool KivTreeView::SetKey(KivTreeNode* node, const QString& key) {
  if (key.isEmpty()) {
    ClearKey(node);
    return true;
  }
  const QString k = NameKey(key);
  KivTreeNode* holder = keys_.value(k);
  // Finding the node itself as holder is allowed, so a key can be set again in another spelling
  // that NameKey treats as equal.
  if (holder && holder != node) return false;
  // The old entry has to go while node->Key still holds the old key, since ClearKey finds the
  // entry through it.
  ClearKey(node);
  node->Key = key;
  keys_.insert(k, node);
  return true;
}

void KivTreeView::ClearKey(KivTreeNode* node) {
  if (node->Key.isEmpty()) return;
  const QString k = NameKey(node->Key);
  // The entry is removed only if it points to this node, so another node's key is never dropped.
  if (keys_.value(k) == node) keys_.remove(k);
  node->Key.clear();
}

// Walks up from the node, putting each caption in front: C under B under A gives "A\B\C" with the
// default separator. It is built on each call, so it follows later changes of captions or
// separator.
QString KivTreeView::FullPath(const KivTreeNode* node) const {
  QStringList parts;
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) parts.prepend(n->text(0));
  return parts.join(PathSeparator);
}

KivTreeNode* KivTreeView::RootOf(KivTreeNode* node) {
  QTreeWidgetItem* n = node;
  while (n && n->parent()) n = n->parent();
  return static_cast<KivTreeNode*>(n);
}

void KivTreeView::SetChecked(KivTreeNode* node, bool on) {
  ++quiet_;
  node->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  // ShownCheck is brought level with the new state; otherwise the next caption or icon change
  // would look like a check by the user.
  node->ShownCheck = node->checkState(0);
  --quiet_;
}

void KivTreeView::SetCheckboxes(bool on) {
  checkboxes_ = on;
  ++quiet_;
  for (KivTreeNode* node : order_) {
    node->setFlags(on ? node->flags() | Qt::ItemIsUserCheckable : node->flags() & ~Qt::ItemIsUserCheckable);
    if (on && !node->data(0, Qt::CheckStateRole).isValid()) node->setCheckState(0, Qt::Unchecked);
    // Removing the flag only stops the user from changing the box; the box is drawn as long as the
    // role holds a value, so the value is cleared too. The states are lost, and switching boxes on
    // again starts with every node unchecked.
    if (!on) node->setData(0, Qt::CheckStateRole, QVariant());
    node->ShownCheck = Qt::Unchecked;
  }
  --quiet_;
}

// Hidden: without the focus the selected node looks like any other.
void KivTreeView::SetHideSelection(bool on) {
  hideSelection_ = on;
  QPalette p = palette();
  // Only the inactive colours change, so a focused tree still shows its selection. Switching back
  // takes them from the application's palette for this widget, not from a saved copy.
  const QPalette standard = QApplication::palette(this);
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             on ? p.color(QPalette::Active, QPalette::Base) : standard.color(QPalette::Inactive, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             on ? p.color(QPalette::Active, QPalette::Text)
                : standard.color(QPalette::Inactive, QPalette::HighlightedText));
  setPalette(p);
}

void KivTreeView::SetSorted(KivTreeNode* node, bool on) {
  node->Sorted = on;
  // Switching sorting off leaves the children in their present order; it only stops AddNode from
  // sorting them again.
  if (on) node->sortChildren(0, Qt::AscendingOrder);
}

// The を展開 procedures of the nodes opened may change the tree: each node is
// held as a persistent index, and a node gone is passed over.
bool KivTreeView::EnsureVisible(KivTreeNode* node) {
  QList<QPersistentModelIndex> above;
  // Ancestors are prepended, so the loop below opens them from the top level downwards.
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) above.prepend(indexFromItem(p));
  const QPersistentModelIndex at = indexFromItem(node);
  QPointer<KivTreeView> self = this;
  for (const QPersistentModelIndex& i : above) {
    // expand() emits itemExpanded, and what runs on it may delete the tree itself. The guard is
    // tested before each use of a member, and once more after the loop.
    if (!self) return false;
    if (i.isValid()) expand(i);
  }
  if (!self || !at.isValid()) return false;
  scrollTo(at);
  return true;
}

// A top-level node has no ancestors, so the answer for it is true.
bool KivTreeView::AllAncestorsExpanded(const KivTreeNode* node) {
  for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
    if (!p->isExpanded()) return false;
  return true;
}

QRect KivTreeView::ItemRect(const QString& item) {
  KivTreeNode* node = nullptr;
  if (item.endsWith(QStringLiteral("番目"))) {
    bool ok = false;
    // The suffix is two characters long, so 「3番目」 leaves "3" and names the third node made. If the
    // rest is not a number, the text is not tried as a path and the result is empty.
    const int n = item.left(item.size() - 2).toInt(&ok);
    if (ok) node = NodeAt(n);
  } else {
    node = NodeByPath(item);
  }
  if (!node) return QRect();
  const QPersistentModelIndex at = indexFromItem(node);
  if (!EnsureVisible(node) || !at.isValid()) return QRect();
  // The rectangle is read last because opening ancestors and scrolling both move the node.
  return visualRect(at);
}

void KivTreeView::StartLabelEdit() {
  if (KivTreeNode* node = SelectedNode()) edit(indexFromItem(node));
}

// A click on the selected node edits it only when no double click follows;
// the check box takes its clicks first. The program's own start (every
// trigger at once) edits whatever LabelEdit says.
bool KivTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger == SelectedClicked) {
    // With NoEditTriggers the base call still offers the event to the delegate, which lets a check
    // box take the click, but it opens no new editor.
    if (QTreeWidget::edit(index, NoEditTriggers, event)) return true;
    if (LabelEdit != 0) return false;
    pendingEdit_ = index;
    clickEdit_->start(QApplication::doubleClickInterval());
    // True reports the click as handled although the editor opens only when the timer runs out.
    return true;
  }
  const bool opening = trigger == AllEditTriggers || trigger == EditKeyPressed;
  if (!opening || state() == EditingState || !index.isValid()) return QTreeWidget::edit(index, trigger, event);
  if (trigger == EditKeyPressed && LabelEdit != 0) return false;
  // the procedure asked may change the tree: the node is held as a persistent index
  const QPersistentModelIndex at = index;
  if (MayEditLabel) {
    QPointer<KivTreeView> self = this;
    const bool may = MayEditLabel();
    // The tree is gone here, so the function must leave without touching a member or calling the
    // base class.
    if (!self) return true;
    if (!may || !at.isValid()) return false;
  }
  return QTreeWidget::edit(at, trigger, event);
}

void KivTreeView::mousePressEvent(QMouseEvent* e) {
  // Any new press cancels an edit still waiting from an earlier click.
  clickEdit_->stop();
  QTreeWidget::mousePressEvent(e);
}

void KivTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt delivers the second press of a double click as this event instead of mousePressEvent, so
  // the waiting edit has to be stopped here as well.
  clickEdit_->stop();
  QTreeWidget::mouseDoubleClickEvent(e);
}

void KivTreeView::RefreshPicture(KivTreeNode* node) {
  if (!node) return;
  // An open node without an ExpandedImage falls back to Image. If neither is set, or ImageOf is
  // missing, the empty icon below removes any picture shown before.
  const QVariant& which = node->isExpanded() && node->ExpandedImage.isValid() ? node->ExpandedImage : node->Image;
  node->setIcon(0, ImageOf && which.isValid() ? ImageOf(which) : QIcon());
}

void KivTreeView::RefreshPictures() {
  for (KivTreeNode* node : order_) RefreshPicture(node);
}

// ------------------------------------------------------------------ facade

void KivTreeViewObject::SetPathSeparator(const QString& s) {
  // paths are cut at the separator: an empty one would cut between every character
  if (s.isEmpty()) Fail(QStringLiteral("empty path separator"));
  // FullPath uses the new separator at once, but keys already stored are not rewritten, so
  // NodeByPath still finds them only under their old spelling.
  Tree()->PathSeparator = s;
}

// Qt takes whole pixels, so the value is rounded first and then held at 0 or more: -5 gives 0.
void KivTreeViewObject::SetIndentation(double v) { Tree()->setIndentation(qMax(0, int(RoundHalfEven(v)))); }

bool KivTreeViewObject::RemoveItemAt(int n) {
  KivTreeNode* node = Tree()->NodeAt(n);
  if (!node) return false;
  // The nodes below go too, and later positions move down: removing node 1 with two children
  // lowers the count by three.
  Tree()->RemoveNode(node);
  return true;
}

KivTreeView* TreeViewOf(const KivObject* obj) {
  return obj ? qobject_cast<KivTreeView*>(obj->Widget()) : nullptr;
}

KivObject* MakeTreeView(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  return new KivTreeViewObject(new KivTreeView(parent), controlName, index, window);
}

// ------------------------------------------------------------------ events

const FamilyEventSpec kTreeViewEvents{u"ツリービュー", ClickSource::PressRelease, true, ChangeSource::None, false,
                                      true, KeyMode::All, true, true, false, false, false};

// Each call adds new connections, so it should run once for a sink and tree; a second call would
// run every procedure twice.
void ConnectTreeView(xEventHandle& sink, KivObject* obj) {
  KivTreeView* tree = TreeViewOf(obj);
  if (!tree) return;
  sink.xTreeView = tree;
  QPointer<xEventHandle> s = &sink;
  // The sink is the connection's context object, so Qt drops the connection when the sink is
  // destroyed and s is not null when the lambda runs.
  QObject::connect(tree, &QTreeWidget::itemExpanded, &sink, [s] { s->Plain(kTypeWord, QStringLiteral("を展開")); });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, &sink,
                   [s] { s->Plain(kTypeWord, QStringLiteral("を折りたたむ")); });
  QObject::connect(tree, &KivTreeView::NodeCheck, &sink, [s] { s->Plain(kTypeWord, QStringLiteral("をチェック")); });
  QPointer<KivObject> o = obj;
  // The callback is stored in the tree and may outlive the facade. With the facade gone it answers
  // false, and the editor stays closed.
  tree->MayEditLabel = [o] { return o && BeforeLabelEdit(o, kTypeWord); };
}

}  // namespace kiv
