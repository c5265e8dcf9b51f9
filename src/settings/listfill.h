// Filling a list or combo box from a list of texts (一覧, 追加 of many items).
#pragma once
#include <QStringList>

namespace kiv {

class KivObject;

// Adds the texts in order, the old items removed first when `clear`. The list
// keeps the enabled state it had; a failing add ends the filling there.
void FillListItems(KivObject* list, const QStringList& texts, bool clear);

}  // namespace kiv
