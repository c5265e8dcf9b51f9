// Nodes of a tree view from the language's texts: one node under a parent
// written 「A」, 「Aの先頭」, 「選択の後」 …, or a list of paths 「A\B\c,A\d」 whose
// missing folders are made on the way.
#pragma once
#include <QString>

namespace kiv {

class KivObject;
struct ItemAddition;

// `parentSpec` as written: evaluated in the single form, used as it stands in
// the list form. A single-form parent that is missing gives message 108.
void AddTreeNodes(KivObject* tree, const QString& parentSpec, const QString& items, const QString& pictureSpec,
                  bool listMode);

// The tree's row of the 追加 adders.
void AddTreeNode(KivObject* obj, const ItemAddition& a);
void AddTreeNodeList(KivObject* obj, const ItemAddition& a);

}  // namespace kiv
