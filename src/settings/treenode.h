// The words of one node of a tree view: 「ツリービュー１の「書類\見積」の展開」.
#pragma once
#include "objects/handler.h"

namespace kiv {

class KivTreeNode;

// Called also without a node (none found, or nothing selected): a word nodes
// have then fails silently, a word they lack fails with 438.
void TreeNodeSetting(int mode, KivObject* tree, KivTreeNode* node, const QString& subWord, SettingRequest& req,
                     SettingReply& reply);

}  // namespace kiv
