// A tree view's pictures through its image-list holder.
#include "window/treepictures.h"

#include "engine/core.h"
#include "window/imagelist.h"
#include "window/kivobject.h"
#include "window/treeview.h"

namespace kiv {

namespace {

const QString kClosed = QStringLiteral("Folder1");
const QString kOpen = QStringLiteral("Folder2");

// The tree shows the list's pictures by position or key, and repaints its
// nodes when one of them changes.
void Bind(KivTreeView* tree, KivImageList* list) {
  if (!list || tree->ImageList == list) return;
  tree->ImageList = list;
  QPointer<KivImageList> l = list;
  tree->ImageOf = [l](const QVariant& which) {
    if (!l) return QIcon();
    const int index = which.typeId() == QMetaType::QString ? l->IndexOfKey(which.toString()) : which.toInt();
    const QPixmap p = l->Image(index);
    return p.isNull() ? QIcon() : QIcon(p);
  };
  QObject::connect(list, &KivImageList::Changed, tree, [tree] { tree->RefreshPictures(); });
  tree->RefreshPictures();
}

// Slot 0 of the tree's holder, the holder and the list made when missing;
// a new list first gets the style's folder pictures when asked.
KivImageList* EnsureList(KivObject* obj, bool withFolders) {
  KivTreeView* tree = TreeViewOf(obj);
  if (!tree) Fail(QStringLiteral("not a tree view"));
  KivImageList* list = nullptr;
  if (auto holder = GetObjImgList(ImgListKey(obj))) list = holder->GetIL(0);
  if (!list) {
    auto holder = NewObjImgList(obj);
    list = holder->Create(0, 0);
    if (!list) Fail(QStringLiteral("no image list"));
    if (withFolders) {
      AddListImage(list, QStringLiteral("shell32.dll,3,小"), kClosed);
      AddListImage(list, QStringLiteral("shell32.dll,4,小"), kOpen);
    }
  }
  Bind(tree, list);
  return list;
}

}  // namespace

KivImageList* TreeImageList(KivObject* tree) {
  KivTreeView* t = TreeViewOf(tree);
  return t ? t->ImageList.data() : nullptr;
}

int TreePictureIndex(KivObject* tree, const QString& spec) {
  if (spec.isEmpty()) return 0;
  return AddListImage(EnsureList(tree, true), spec, QString());
}

void SetTreeFolderPictures(KivObject* tree, const QString& closed, const QString& open) {
  KivImageList* list = EnsureList(tree, false);
  AddListImage(list, closed, kClosed);
  AddListImage(list, open.isEmpty() ? closed : open, kOpen);
}

void SetTreeDefaultPicture(KivObject* tree, const QString& spec) {
  AddListImage(EnsureList(tree, true), spec, QStringLiteral("Default"));
}

void SetNodePicture(KivObject* tree, KivTreeNode* node, const QString& spec) {
  const int index = LoadObjImage(spec, tree->Id(), 0, QString());
  if (index <= 0) Fail(QStringLiteral("no picture"));
  node->Image = index;
  TreeViewOf(tree)->RefreshPicture(node);
}

}  // namespace kiv
