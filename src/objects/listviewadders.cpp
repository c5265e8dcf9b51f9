// The adders of the list view.
#include "objects/listviewadders.h"

#include "engine/core.h"
#include "window/listview.h"

namespace kiv {

namespace {

void AddColumnHeader(KivListView* lv, const QString& caption) {
  // The caption is passed for both texts, so adding a caption the list view refuses as a repeated
  // key fails with this message.
  if (!lv->AddColumn(caption, caption)) Fail(QStringLiteral("Key is not unique in collection"));
}

}  // namespace

void AddListViewItem(KivObject* listView, const ItemAddition& a) {
  KivListView* lv = ListViewOf(listView);
  // An object that is not a list view is passed over without a failure.
  if (!lv) return;
  if (a.kindWord == QStringLiteral("カラム") || a.kindWord == QStringLiteral("見出し")) return AddColumnHeader(lv, a.item);
  // The item names the picture here; 0 picks the list for 大きい絵 and 1 the one for 小さい絵.
  if (a.kindWord == QStringLiteral("大きい絵") || a.kindWord == QStringLiteral("小さい絵"))
    return AddListViewPicture(listView, a.item, a.kindWord == QStringLiteral("大きい絵") ? 0 : 1);
  // Any other kind word adds a row. The icon is added first, because the row needs its result.
  AddListViewRow(listView, a.item, AddListViewIcon(listView, a.pictureSpec));
}

void AddListViewItems(KivObject* listView, const ItemAddition& a) {
  if (!ListViewOf(listView)) return;
  // One icon is added once and shared by all the lines; the kind word plays no part here.
  AddListViewLines(listView, a.item, AddListViewIcon(listView, a.pictureSpec), true);
}

}  // namespace kiv
