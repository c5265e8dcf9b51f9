// 追加 by the object's type: list and combo boxes here, the rich controls
// through the adders of their object types.
#include "commands/additems.h"

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "objects/itemadders.h"
#include "settings/listfill.h"
#include "window/controls.h"

namespace kiv {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool IsListOrCombo(const KivObject* obj) {
  return qobject_cast<const KivListObject*>(obj) || qobject_cast<const KivComboObject*>(obj);
}

// Lines of a CRLF item are appended at once and the first line is selected,
// which raises the list's click event as any selection by the program does.
void AddListLines(KivObject* obj, const QString& item) {
  if (!item.contains(kLineEnd)) {
    FillListItems(obj, {item}, false);
    return;
  }
  FillListItems(obj, item.split(kLineEnd), false);
  if (auto* list = qobject_cast<KivItemListObject*>(obj)) list->SetListIndex(0);
}

// A platform failure of an add step becomes message 999 with its description.
template <typename Step>
int Reported(Step step) {
  try {
    step();
    return 0;
  } catch (const EngineFailure& f) {
    RaiseError(999, IconInformation, f.what_text);
    return -1;
  }
}

}  // namespace

int AddObjItem(KivObject* obj, const ItemAddition& a) {
  if (!obj) return 0;
  if (IsListOrCombo(obj)) return Reported([&] { AddListLines(obj, a.item); });
  const ItemAdder* row = ItemAdderOf(obj);
  if (!row || !row->addOne) return 0;
  return Reported([&] { row->addOne(obj, a); });
}

void AddObjItems(KivObject* obj, const ItemAddition& a) {
  if (!obj) return;
  const ItemAdder* row = ItemAdderOf(obj);
  if (row && row->addMany) {
    Reported([&] { row->addMany(obj, a); });
    return;
  }
  QString items = a.item;
  NormalizeSeparators(items);
  if (items.isEmpty()) return;
  const QStringList parts = items.contains(kLineEnd) ? items.split(kLineEnd) : items.split(u',');
  ItemAddition one{a.subText, QString(), a.pictureSpec, QString()};
  for (const QString& part : parts) {
    one.item = EscapeListItem(part, true);
    if (AddObjItem(obj, one) < 0) return;
  }
}

}  // namespace kiv
