// 追加 by the object's type: list and combo boxes, then the rich controls'
// adders (the adder column of their object types).
#pragma once
#include "objects/itemadders.h"

namespace kiv {

// One item added to the object by its type: 0, or −1 when a failure was
// reported with message 999. Objects that take no items give 0 quietly.
int AddObjItem(KivObject* obj, const ItemAddition& a);
// Every item of a list (a.item): the control's own form when it has one,
// else the items split at CRLF (or ",") and added one by one, stopping at
// the first that gives −1.
void AddObjItems(KivObject* obj, const ItemAddition& a);

}  // namespace kiv
