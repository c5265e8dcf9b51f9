// The tree-view node builder behind 追加 and 一覧.
#include "objects/treenodes.h"

#include <QPointer>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "objects/itemadders.h"
#include "window/kivobject.h"
#include "window/treepictures.h"
#include "window/treeview.h"

namespace kiv {

namespace {

const QString kSelection = QStringLiteral("選択");

// Nodes are added with painting suspended: hiding the tree would take the
// focus away from it and run its を離れる.
class PaintingSuspended {
 public:
  explicit PaintingSuspended(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
  ~PaintingSuspended() {
    if (w_) w_->setUpdatesEnabled(was_);
  }

 private:
  QPointer<QWidget> w_;
  bool was_;
};

NodePlace PlaceOfWord(const QString& word) {
  if (word == QStringLiteral("先頭")) return NodePlace::First;
  if (word == QStringLiteral("末尾")) return NodePlace::Last;
  if (word == QStringLiteral("後")) return NodePlace::Next;
  if (word == QStringLiteral("前")) return NodePlace::Previous;
  return NodePlace::Child;
}

// 「A」 a child of A, 「Aの後」 right after it; an empty parent a node at the end of
// the top level.
void AddOne(KivTreeView* tree, const QString& parentSpec, const QString& text, const QVariant& image) {
  QString parent = parentSpec, word;
  if (const qsizetype at = InStrOutside(parentSpec, u"の"); at > 0) {
    parent = parentSpec.left(at - 1);
    word = parentSpec.mid(at);
  }
  if (!parent.isEmpty()) parent = tree->WithoutLastSeparator(EvalValue(parent));
  KivTreeNode* node = nullptr;
  if (parent.isEmpty()) {
    node = tree->AddNode(nullptr, NodePlace::Child, text);
  } else if (parent == kSelection) {
    KivTreeNode* selected = tree->SelectedNode();
    if (!selected) return;
    node = tree->AddNode(selected, PlaceOfWord(word), text);
  } else {
    KivTreeNode* relative = tree->NodeByKey(parent);
    if (!relative) {
      RaiseError(108, IconInformation, parentSpec);
      return;
    }
    node = tree->AddNode(relative, PlaceOfWord(word), text);
  }
  node->Image = image;
  tree->RefreshPicture(node);
  tree->SetKey(node, tree->FullPath(node));
}

// The folder levels of `folder` (「A\B\」), made where missing; the deepest
// level's node. The node added last is tried first at each level.
KivTreeNode* WalkFolders(KivTreeView* tree, const QString& folder, KivTreeNode* last) {
  const QString& sep = tree->PathSeparator;
  QStringList parts = folder.split(sep);
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  KivTreeNode* level = nullptr;
  QString key;
  for (qsizetype k = 0; k < parts.size(); ++k) {
    key = k == 0 ? parts[0] : key + sep + parts[k];
    KivTreeNode* node = last && tree->FullPath(last) == key ? last : tree->NodeByKey(key);
    if (!node) {
      node = tree->AddNode(level, NodePlace::Child, parts[k]);
      tree->SetKey(node, key);
      node->Image = QStringLiteral("Folder1");
      node->ExpandedImage = QStringLiteral("Folder2");
      tree->RefreshPicture(node);
    }
    level = node;
  }
  return level;
}

// One path of the list form; gives the node it added last (none for a folder).
// `selection` is the key 「選択」 stands for: the tree's 情報.
KivTreeNode* AddPath(KivTreeView* tree, const QString& parentSpec, const QString& selection, const QString& path,
                     KivTreeNode* last, const QVariant& image) {
  const QString& sep = tree->PathSeparator;
  QString folder = FolderOf(path);
  if (folder.isEmpty()) folder = parentSpec;
  else if (!parentSpec.isEmpty()) folder = parentSpec + sep + folder;
  KivTreeNode* parent = tree->NodeByKey(parentSpec == kSelection ? selection : folder);
  if (!folder.isEmpty() && !parent) parent = WalkFolders(tree, folder, last);
  if (path.endsWith(sep)) return nullptr;
  KivTreeNode* leaf = tree->AddNode(folder.isEmpty() ? nullptr : parent, NodePlace::Child, FileNameOf(path));
  const QString key = tree->FullPath(leaf);
  if (KivTreeNode* holder = tree->NodeByKey(key); holder && holder != leaf) tree->ClearKey(holder);
  tree->SetKey(leaf, key);
  leaf->Image = image.isValid() ? image : QVariant(QStringLiteral("Default"));
  tree->RefreshPicture(leaf);
  return leaf;
}

}  // namespace

void AddTreeNodes(KivObject* obj, const QString& parentSpec, const QString& items, const QString& pictureSpec,
                  bool listMode) {
  KivTreeView* tree = TreeViewOf(obj);
  if (!tree) return;
  QVariant image;
  SkipFailure([&] {
    if (const int index = TreePictureIndex(obj, pictureSpec); index > 0) image = index;
  });
  PaintingSuspended suspended(tree);
  if (!listMode) {
    SkipFailure([&] { AddOne(tree, parentSpec, items, image); });
    return;
  }
  QString list = items;
  KivTreeNode* last = nullptr;
  for (const QString& path : ListToArray(list)) {
    // a failing path is skipped and the next one still goes in
    SkipFailure([&] { last = AddPath(tree, parentSpec, obj->Tag(), path, last, image); });
  }
}

void AddTreeNode(KivObject* obj, const ItemAddition& a) {
  if (a.kindWord == QStringLiteral("絵")) return;
  AddTreeNodes(obj, a.subText, a.item, a.pictureSpec, false);
}

void AddTreeNodeList(KivObject* obj, const ItemAddition& a) {
  AddTreeNodes(obj, a.subText, a.item, a.pictureSpec, true);
}

}  // namespace kiv
