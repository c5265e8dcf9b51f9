// The pictures of a tree view: the image list in slot 0 of its holder, with
// the closed and open folder pictures under "Folder1" and "Folder2" and the
// picture of a node added without one under "Default".
#pragma once
#include <QString>

namespace kiv {

class KivImageList;
class KivObject;
class KivTreeNode;

// The list the tree shows its pictures from; none before its first picture.
KivImageList* TreeImageList(KivObject* tree);

// The index of the picture in the tree's list, the list made (with the
// standard folder pictures) when the tree has none. 0 when nothing loads.
int TreePictureIndex(KivObject* tree, const QString& spec);

// フォルダアイコン: the closed and the open folder picture (an empty open one is the closed one).
void SetTreeFolderPictures(KivObject* tree, const QString& closed, const QString& open);
// 標準アイコン: the picture of nodes added without one.
void SetTreeDefaultPicture(KivObject* tree, const QString& spec);
// A node's 絵, from the tree's list as it stands (none: nothing changes).
void SetNodePicture(KivObject* tree, KivTreeNode* node, const QString& spec);

}  // namespace kiv
