// The adder rows of the rich controls, by control-name prefix.
#include "objects/itemadders.h"

#include "objects/listviewadders.h"
#include "objects/treenodes.h"
#include "objects/baradders.h"
#include "objects/gridadder.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

const ItemAdderRow kAdders[] = {
    {"ExLV", AddListViewItem, AddListViewItems},
    {"ExTV", AddTreeNode, AddTreeNodeList},
    {"ExTB", AddToolbarItem, nullptr},
    {"ExSB", AddStatusPanelItem, nullptr},
    {"ExTS", AddTabItem, nullptr},
    {"Grid", AddGridRow, AddGridRows},
    {nullptr, nullptr, nullptr},
};

}  // namespace

std::span<const ItemAdderRow> ItemAdderRows() {
  return std::span<const ItemAdderRow>(kAdders, std::size(kAdders) - 1);
}

const ItemAdderRow* ItemAdderOf(const KivObject* obj) {
  if (!obj) return nullptr;
  for (const ItemAdderRow& r : ItemAdderRows())
    if (obj->ControlName().startsWith(QLatin1String(r.prefix))) return &r;
  return nullptr;
}

}  // namespace kiv
