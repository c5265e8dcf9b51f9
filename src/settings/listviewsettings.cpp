// The list view's settings: an item part (「選択の…」, 「3番目の…」, 「<key>の…」,
// 「見出しの…の…」) goes to the row or column words; else its own words, then
// the common words, then 438.
#include "engine/colors.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/itemref.h"
#include "settings/listviewitems.h"
#include "window/eventsink.h"
#include "window/listview.h"

namespace kiv {

// The control is looked up again at each call, so one that has gone is noticed at the next use.
// The result is never null, and callers rely on that.
KivListView* ListOf(KivObject* o) {
  KivListView* lv = ListViewOf(o);
  if (!lv) FailGone();
  return lv;
}

namespace {

// The label-edit words are the control's own sink's, whichever window is current.
xEventHandle* SinkOf(KivObject* o) {
  xEventHandle* sink = EventSinkOf(o);
  if (!sink) Fail(QStringLiteral("the list view has no event sink"));
  return sink;
}

// A word's place in this list stands for the view number that View() and SetView() use, so
// changing the order changes what the words mean. The static list is built once, which keeps the
// returned reference valid.
const QStringList& ViewWords() {
  static const QStringList words = {QStringLiteral("大きいアイコン"), QStringLiteral("小さいアイコン"),
                                    QStringLiteral("一覧"), QStringLiteral("詳細")};
  return words;
}

// As with the view words, the place of a word is the control's Arrange number.
const QStringList& ArrangeWords() {
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("左"), QStringLiteral("上")};
  return words;
}

qint16 Whole16(double n) {
  // Rounding comes before the range test, and halves go to the even number: 2.5 gives 2 and 3.5
  // gives 4. So 32767.4 still fits as 32767, while 32767.5 becomes 32768 and fails as an overflow.
  qint16 v = 0;
  if (!ToInt16(RoundHalfEven(n), v)) FailOverflow();
  return v;
}

int SelectedRowOrFail(KivObject* o) {
  // For words that make no sense without a selected row. Words that have an answer for an empty
  // selection ask SelectedRow() themselves.
  const int row = ListOf(o)->SelectedRow();
  if (row < 0) Fail(QStringLiteral("no row is selected"));
  return row;
}

// A row's cells, one per column (its text alone without columns), each escaped.
QString RowCells(const KivListView* lv, int row) {
  QStringList cells;
  // At least one cell is taken, so a list without columns still yields the text of its rows.
  const int columns = std::max(1, lv->ColumnCount());
  // Escaping has to happen per cell before the join, because the comma is what parts the cells.
  for (int c = 0; c < columns; ++c) cells << EscapeListItem(lv->CellText(row, c));
  return cells.join(u',');
}

QString ReadTable(KivObject* o, const SettingRequest&) {
  const KivListView* lv = ListOf(o);
  QStringList lines;
  for (int r = 0; r < lv->RowCount(); ++r) lines << RowCells(lv, r);
  // Line breaks stand between rows only: there is none after the last row, and a list without rows
  // gives an empty text.
  return lines.join(QStringLiteral("\r\n"));
}

void WriteRows(KivObject* o, const QString& value, bool listMode) {
  // The old rows go first, so a failure while adding does not bring them back. 一覧 passes true for
  // listMode and 詳細一覧 passes false; the lines are otherwise handled alike here.
  ListOf(o)->ClearRows();
  AddListViewLines(o, value, 0, listMode);
}

QString ReadContent(KivObject* o, const SettingRequest&) {
  const KivListView* lv = ListOf(o);
  const int row = lv->SelectedRow();
  // Reading gives the text of the first cell, whereas writing the same word looks for a key. A
  // written value therefore reads back unchanged only where key and text agree.
  return row < 0 ? QStringLiteral("0") : lv->CellText(row, 0);
}

// The row keyed by the text becomes the selected one; no such key changes nothing.
void WriteContent(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  const int row = lv->RowOfKey(r.ValueText);
  if (row >= 0) lv->SelectRow(row);
}

// Rows count from 0 inside and from 1 in the words, so a selected row of -1 reads as position 0.
QString ReadPosition(KivObject* o, const SettingRequest&) { return NumberText(ListOf(o)->SelectedRow() + 1); }

void WritePosition(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  // The range is tested on the number as given, before rounding. With five rows 5.4 is refused
  // although it would round to 5, and 2.5 selects the second row. A refused number shows the
  // message and leaves the selection alone.
  if (r.Number < 1 || r.Number > lv->RowCount()) {
    RaiseError(31, IconInformation);
    return;
  }
  lv->SelectRow(int(RoundHalfEven(r.Number)) - 1);
}

QString ReadSelectedTexts(KivObject* o, const SettingRequest&) {
  const KivListView* lv = ListOf(o);
  QStringList texts;
  // The texts come in the order SelectedRows() gives the rows, first column only.
  for (int row : lv->SelectedRows()) texts << lv->CellText(row, 0);
  return ArrayToList(texts);
}

QString ReadColumns(KivObject* o, const SettingRequest&) {
  const KivListView* lv = ListOf(o);
  QStringList captions;
  for (int c = 0; c < lv->ColumnCount(); ++c) captions << lv->ColumnCaption(c);
  return ArrayToList(captions);
}

void WriteColumns(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  QString value = r.ValueText;
  const QStringList items = ListToArray(value);
  // The old columns are removed once the new list has been split.
  lv->ClearColumns();
  // Each item serves as both key and caption, so captions must differ. For "A", "B", "A" the first
  // two columns are added and the third fails; the two stay.
  for (const QString& item : items)
    if (!lv->AddColumn(item, item)) Fail(QStringLiteral("the column key is used already"));
}

QString ReadWidths(KivObject* o, const SettingRequest&) {
  const KivListView* lv = ListOf(o);
  QStringList widths;
  // A width outside the 16-bit range fails the whole read.
  for (int c = 0; c < lv->ColumnCount(); ++c) widths << NumberText(Whole16(lv->ColumnWidth(c)));
  return ArrayToList(widths);
}

// Stops at the first item without a column or without a number.
void WriteWidths(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  QString value = r.ValueText;
  const QStringList items = ListToArray(value);
  for (int i = 0; i < items.size(); ++i) {
    // Widths already set stay. With three columns, "100", "x", "50" changes the first column only
    // and ends without a message. A shorter list leaves the remaining columns as they are.
    if (i >= lv->ColumnCount() || !IsNumeric(items[i])) return;
    lv->SetColumnWidth(i, Whole16(ToNumber(items[i])));
  }
}

// The same column again reverses the order; another one sorts ascending.
void WriteSortColumn(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  // Held so that switching sorting on, the order and the key take effect together and not as three
  // separate sorts.
  lv->HoldSort();
  lv->SetSorted(true);
  // Must come before SetSortKey, since it compares with the old key. From key 1 ascending, writing
  // 1 gives order 1 (descending), writing 1 again gives 0, and writing 2 gives 0.
  lv->SetSortOrder(lv->SortKey() == r.Number ? 1 - lv->SortOrder() : 0);
  lv->SetSortKey(Whole16(r.Number));
  lv->ReleaseSort();
}

// 透明色 goes to both image lists; one missing is message 90.
void WriteMaskColour(KivObject* o, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  const QColor colour = ColorOfNumber(ParseColor(r.RawText));
  bool failed = false;
  // The lists are independent: one that exists gets the colour even when the other is missing. The
  // flag delays the message until both were tried, so it appears once at most.
  for (KivImageList* list : {lv->SmallIcons.data(), lv->Icons.data()}) {
    if (list) list->SetMaskColor(colour);
    else failed = true;
  }
  if (failed) RaiseErrorText(QStringLiteral("画像を追加してから変更してください"), 90, IconInformation);
}

QString ReadMaskColour(KivObject* o, const SettingRequest&) {
  // Only the small icons' list is asked, though writing goes to both. Without that list the answer
  // is an empty text.
  const KivImageList* list = ListOf(o)->SmallIcons.data();
  return list ? ColorToHex(ColorNumberOf(list->MaskColor())) : QString();
}

QString Switch(KivObject* o, const char* member) { return BoolText(ReadMember(o, member).toBool()); }

// The member name is pasted into two lambdas that capture nothing, so each row carries its own
// name. Writing turns any number but 0 into true, so 1 and -1 do the same.
#define KIV_SWITCH_ROW(word, member)                                              \
  {word, ReadWrite, [](KivObject* o, const SettingRequest&) { return Switch(o, member); }, \
   [](KivObject* o, const SettingRequest& r) { WriteMember(o, member, r.Number != 0); }}

// 見た目 and スタイル are two names for one setting, as are 個数 and 数. A row that works in one direction
// only has nullptr for the other function.
const SettingRows kListViewRows = {
    {u"見た目", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(ListOf(o)->View(), ViewWords()); },
     [](KivObject* o, const SettingRequest& r) { ListOf(o)->SetView(Whole16(IndexInList(r.ValueText, ViewWords()))); }},
    {u"スタイル", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(ListOf(o)->View(), ViewWords()); },
     [](KivObject* o, const SettingRequest& r) { ListOf(o)->SetView(Whole16(IndexInList(r.ValueText, ViewWords()))); }},
    {u"整列", ReadOnly,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(ReadMember(o, "Arrange").toInt(), ArrangeWords()); },
     nullptr},
    KIV_SWITCH_ROW(u"行全体選択", "FullRowSelect"),
    KIV_SWITCH_ROW(u"補助線", "GridLines"),
    KIV_SWITCH_ROW(u"自動選択", "HoverSelection"),
    KIV_SWITCH_ROW(u"強調表示", "HotTracking"),
    KIV_SWITCH_ROW(u"選択非表示", "HideSelection"),
    KIV_SWITCH_ROW(u"フラットスクロールバー", "FlatScrollBar"),
    {u"カラム表示", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ListOf(o)->ColumnHeadersShown()); },
     [](KivObject* o, const SettingRequest& r) { ListOf(o)->SetColumnHeadersShown(r.Number != 0); }},
    KIV_SWITCH_ROW(u"カラム調整", "AllowColumnReorder"),
    KIV_SWITCH_ROW(u"チェックボックス", "Checkboxes"),
    KIV_SWITCH_ROW(u"複数選択", "MultiSelect"),
    // only exactly 1 is automatic editing (the control's 0)
    {u"ラベル編集", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ListOf(o)->LabelEdit() == 0); },
     [](KivObject* o, const SettingRequest& r) { ListOf(o)->SetLabelEdit(r.Number == 1 ? 0 : 1); }},
    {u"ラベル編集後", ReadOnly, [](KivObject* o, const SettingRequest&) { return SinkOf(o)->LabelEditText; }, nullptr},
    {u"ラベル編集中止", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(SinkOf(o)->LabelEditCancel); },
     [](KivObject* o, const SettingRequest& r) { SinkOf(o)->LabelEditCancel = r.Number != 0; }},
    {u"個数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(ListOf(o)->RowCount()); }, nullptr},
    {u"数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(ListOf(o)->RowCount()); }, nullptr},
    {u"内容", ReadWrite, ReadContent, WriteContent},
    {u"番号", ReadWrite, ReadPosition, WritePosition},
    {u"チェック", ReadWrite,
     [](KivObject* o, const SettingRequest&) {
       // Without a selection this fails before a cell is asked for, unlike 内容 and 番号, which have
       // an answer for that case.
       return BoolText(ListOf(o)->Cell(SelectedRowOrFail(o), 0)->checkState() == Qt::Checked);
     },
     [](KivObject* o, const SettingRequest& r) { ListOf(o)->SetChecked(SelectedRowOrFail(o), r.Number != 0); }},
    {u"透明色", ReadWrite, ReadMaskColour, WriteMaskColour},
    {u"選択一覧", ReadOnly, ReadSelectedTexts, nullptr},
    {u"全内容", ReadOnly, [](KivObject* o, const SettingRequest&) {
       // No selection gives an empty text here, while 内容 answers "0".
       const int row = ListOf(o)->SelectedRow();
       return row < 0 ? QString() : RowCells(ListOf(o), row);
     }, nullptr},
    {u"一覧", ReadWrite, ReadTable, [](KivObject* o, const SettingRequest& r) { WriteRows(o, r.ValueText, true); }},
    {u"詳細一覧", WriteOnly, nullptr, [](KivObject* o, const SettingRequest& r) { WriteRows(o, r.ValueText, false); }},
    {u"カラム一覧", ReadWrite, ReadColumns, WriteColumns},
    {u"カラム幅一覧", ReadWrite, ReadWidths, WriteWidths},
    {u"並び替え対象", WriteOnly, nullptr, WriteSortColumn},
};

#undef KIV_SWITCH_ROW

// A column: 見出しの<n>番目 or 見出しの<key>.
int FindColumn(const KivListView* lv, const ItemPart& p) {
  int c = -1;
  // Positions count from 1: with three columns, 3 gives index 2, and 0 or 4 gives -1.
  if (p.form == ItemPart::Position) c = p.position >= 1 && p.position <= lv->ColumnCount() ? p.position - 1 : -1;
  else c = lv->ColumnOfKey(p.form == ItemPart::Key ? p.key : QStringLiteral("選択"));
  // The message names the item the way the program wrote it, as a position or a key. The negative
  // result then tells ItemReference to stop.
  if (c < 0) ReportNoItem(p.form == ItemPart::Position ? NumberText(p.position) + QStringLiteral("番目")
                          : p.form == ItemPart::Key ? p.key : QStringLiteral("選択"),
                          IconInformation);
  return c;
}

// A row: the selection (none: nothing, no message), a position or a key.
int FindRow(const KivListView* lv, const ItemPart& p) {
  // Returns before the message below, so a negative row from an empty selection ends the reference
  // quietly.
  if (p.form == ItemPart::Selection) return lv->SelectedRow();
  const int row = p.form == ItemPart::Position ? (p.position >= 1 && p.position <= lv->RowCount() ? p.position - 1 : -1)
                                               : lv->RowOfKey(p.key);
  if (row < 0) ReportNoItem(p.form == ItemPart::Position ? NumberText(p.position) + QStringLiteral("番目") : p.key,
                            IconInformation);
  return row;
}

void ItemReference(int mode, KivObject* obj, const ItemName& name, SettingRequest& req, SettingReply& reply) {
  // Taken outside SkipFailure, so a list view that has gone fails to the caller, while failures in
  // the steps inside end just this reference.
  const KivListView* lv = ListOf(obj);
  SkipFailure([&] {
    const ItemPart p = ReadItemPart(name.itemPart);
    const int at = name.column ? FindColumn(lv, p) : FindRow(lv, p);
    // FindColumn or FindRow has already given any message, so the reply is left untouched.
    if (at < 0) return;
    RunItemWord(name.subWord, [&] {
      // The same word can mean different things for a column and a row; name.column, set when the
      // name was cut, decides which handler gets it.
      if (name.column) ColumnSetting(mode, obj, at, name.subWord, req, reply);
      else ListItemSetting(mode, obj, at, name.subWord, req, reply);
    });
  });
}

}  // namespace

int ListViewSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  ItemName name;
  // The item form is tried first, so a name that can be cut never reaches the list's own words. It
  // returns 0 even when no such item was found, as that case is dealt with inside.
  if (CutItemName(req.Name, ItemCut::EveryTopLevel, name)) {
    ItemReference(mode, obj, name, req, reply);
    return 0;
  }
  return OwnWordsFirst(kListViewRows, mode, obj, req, reply);
}

}  // namespace kiv
