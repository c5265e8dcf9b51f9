// List boxes and combo boxes: the common words first, then the items and the
// selection. The first step that fails ends the word.
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/listfill.h"
#include "window/controls.h"

namespace kiv {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

KivItemListObject* ListObjectOf(KivObject* o) {
  auto* l = qobject_cast<KivItemListObject*>(o);
  if (!o) FailGone();
  if (!l) FailNoSetting();
  return l;
}

// In range the item is selected; else message 31 and the selection stays.
void WriteIndex(KivObject* o, const SettingRequest& r) {
  KivItemListObject* l = ListObjectOf(o);
  if (r.Number < 0 || r.Number >= l->ListCount()) {
    RaiseError(31, IconInformation, NumberText(r.Number));
    return;
  }
  l->SetListIndex(int(RoundHalfEven(r.Number)));
}

// Each CRLF line is one item (commas and all), else each comma item.
void WriteItems(KivObject* o, const SettingRequest& r) {
  QString text = r.ValueText;
  NormalizeSeparators(text);
  QStringList items = text.contains(kLineEnd) ? text.split(kLineEnd) : text.split(u',');
  if (text.isEmpty()) items.clear();
  for (QString& item : items) item = EscapeListItem(item, true);
  KivItemListObject* l = ListObjectOf(o);
  FillListItems(l, items, true);
  l->SetListIndex(l->ListCount() > 0 ? 0 : -1);
}

QString ReadItems(KivObject* o, const SettingRequest&) {
  QStringList items = ListObjectOf(o)->Items();
  return ArrayToList(items);
}

// Each listed text selects the first row holding it that is not selected yet.
void WriteSelected(KivObject* o, const SettingRequest& r) {
  KivItemListObject* l = ListObjectOf(o);
  QString text = r.ValueText;
  const QStringList items = l->Items();
  QList<int> rows;
  for (const QString& want : ListToArray(text)) {
    for (int i = 0; i < items.size(); ++i) {
      if (items[i] != want || rows.contains(i)) continue;
      rows << i;
      break;
    }
  }
  std::sort(rows.begin(), rows.end());
  l->SelectRows(rows);
}

QString ReadSelected(KivObject* o, const SettingRequest&) {
  KivItemListObject* l = ListObjectOf(o);
  const QStringList items = l->Items();
  QStringList chosen;
  for (int row : l->SelectedRows()) chosen << items.value(row);
  return ArrayToList(chosen);
}

QString ReadCount(KivObject* o, const SettingRequest&) { return NumberText(ListObjectOf(o)->ListCount()); }

// ソート and 複数選択 are fixed when the control is made: a write is taken and changes nothing.
void Unchanged(KivObject* o, const SettingRequest&) { ListObjectOf(o); }

const SettingRows kListRows = {
    {u"数", ReadOnly, ReadCount, nullptr},
    {u"個数", ReadOnly, ReadCount, nullptr},
    {u"番号", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(ListObjectOf(o)->ListIndex()); },
     WriteIndex},
    {u"ソート", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ListObjectOf(o)->Sorted()); },
     Unchanged},
    {u"複数選択", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return BoolText(ListObjectOf(o)->MultiSelect() != 0); }, Unchanged},
    {u"一覧", ReadWrite, ReadItems, WriteItems},
    {u"選択一覧", ReadWrite, ReadSelected, WriteSelected},
};

}  // namespace

int ListSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kListRows, mode, obj, req, reply);
}

}  // namespace kiv
