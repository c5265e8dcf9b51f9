// The words of one list-view column: 「リストビュー１の見出しの2番目の幅は80」.
#include "engine/core.h"
#include "engine/textkit.h"
#include "settings/listviewitems.h"
#include "window/listview.h"

namespace kiv {

namespace {

// The place in the list is the column's alignment number, used for reading and writing alike, so
// the order must stay.
const QStringList& AlignmentWords() {
  static const QStringList words = {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("中央")};
  return words;
}

// Serves both 順番 and 表示項目; only 順番 can also be written, which moves the column.
QString ReadPosition(KivObject* o, int c) { return NumberText(ListOf(o)->ColumnPosition(c)); }

// These rows take the column number beside the object, and each one fetches the list view again
// through ListOf.
const std::initializer_list<ListPartRow> kColumnWords = {
    {u"順番", ReadWrite, ReadPosition,
     [](KivObject* o, int c, const SettingRequest& q) { ListOf(o)->MoveColumn(c, Whole16(q.Number)); }},
    {u"表示項目", ReadOnly, ReadPosition, nullptr},
    {u"内容", ReadWrite, [](KivObject* o, int c) { return ListOf(o)->ColumnCaption(c); },
     [](KivObject* o, int c, const SettingRequest& q) { ListOf(o)->SetColumnCaption(c, q.ValueText); }},
    {u"幅", ReadWrite, [](KivObject* o, int c) { return NumberText(ListOf(o)->ColumnWidth(c)); },
     [](KivObject* o, int c, const SettingRequest& q) { ListOf(o)->SetColumnWidth(c, q.Number); }},
    {u"表示位置", ReadWrite, [](KivObject* o, int c) { return ItemOfList(ListOf(o)->ColumnAlignment(c), AlignmentWords()); },
     [](KivObject* o, int c, const SettingRequest& q) {
       // 中央 is handed on as 2, narrowed to 16 bits.
       ListOf(o)->SetColumnAlignment(c, Whole16(IndexInList(q.ValueText, AlignmentWords())));
     }},
};

}  // namespace

// The column number is passed on unchanged, so the caller must have turned the item part into a
// column before this call.
void ColumnSetting(int mode, KivObject* listView, int column, const QString& word, SettingRequest& req,
                   SettingReply& reply) {
  RunListPartRows(kColumnWords, mode, listView, column, word, req, reply);
}

}  // namespace kiv
