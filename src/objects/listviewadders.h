// What 追加 gives a list view: a row (or many), a column header
// (として カラム/見出し) or a picture for one of its image lists (大きい絵, 小さい絵).
#pragma once
#include "objects/itemadders.h"

namespace kiv {

void AddListViewItem(KivObject* listView, const ItemAddition& a);
void AddListViewItems(KivObject* listView, const ItemAddition& a);

}  // namespace kiv
