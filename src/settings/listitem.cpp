// The words of one list-view row: 「リストビュー１の選択の内容」, 「…の3番目の太字は1」.
#include <QFont>

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "settings/listviewitems.h"
#include "window/listview.h"

namespace kiv {

namespace {

// The existence test of a row for the words here: an absent cell in column 0 counts as an absent
// row. Callers use the result without testing it for null.
QStandardItem* FirstCell(KivObject* o, int row) {
  QStandardItem* cell = ListOf(o)->Cell(row, 0);
  if (!cell) Fail(QStringLiteral("the list view has no such row"));
  return cell;
}

QString TrueFalse(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// A check is written as a number (not 0: on) or as True/False.
bool CheckValue(const QString& text) {
  // The two words are tried before the number test, in any letter case. So "TRUE" and "-1" both
  // check the row, "0" unchecks it, and a text such as "yes" fails.
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (!IsNumeric(text)) Fail(QStringLiteral("the row refused the check"));
  return ToNumber(text) != 0;
}

// Bold and colour go to every cell of the row, so the whole line changes.
template <class F> void EachCell(KivObject* o, int row, F&& apply) {
  KivListView* lv = ListOf(o);
  // Called for its test alone: without it a row that does not exist would pass through the loop
  // with no cell found and no failure.
  FirstCell(o, row);
  // The bound is the model's column count, and a column in which this row has no cell is skipped.
  for (int c = 0; c < lv->Model()->columnCount(); ++c)
    if (QStandardItem* cell = lv->Cell(row, c)) apply(cell);
  // One repaint request after the loop covers the whole row.
  lv->ShownView()->viewport()->update();
}

QString ReadBold(KivObject* o, int row) { return TrueFalse(FirstCell(o, row)->font().bold()); }

void WriteBold(KivObject* o, int row, const SettingRequest& r) {
  // Starts from the list's own font, not the cell's, so family and size come from the list and any
  // other font a cell had is replaced.
  QFont f = ListOf(o)->font();
  f.setBold(r.Number != 0);
  EachCell(o, row, [&](QStandardItem* c) { c->setFont(f); });
}

QString ReadColour(KivObject* o, int row) {
  // The row's colour is judged by its first cell. A cell without a colour of its own gives an
  // invalid variant, and then the list's ForeColor is the answer.
  const QVariant c = FirstCell(o, row)->data(Qt::ForegroundRole);
  if (c.isValid()) return NumberText(ColorNumberOf(c.value<QBrush>().color()));
  return NumberText(ReadMember(o, "ForeColor").toInt());
}

void WriteColour(KivObject* o, int row, const SettingRequest& r) {
  // The colour is worked out from the raw text before any cell is touched, so a text that fails
  // here leaves the row as it was.
  const QColor colour = ColorOfNumber(ParseColor(r.RawText));
  EachCell(o, row, [&](QStandardItem* c) { c->setForeground(colour); });
}

// All cells: the own text, then one sub-item per further column.
QString ReadAllCells(KivObject* o, int row) {
  KivListView* lv = ListOf(o);
  FirstCell(o, row);
  QStringList cells;
  for (int c = 0; c < lv->ColumnCount(); ++c) cells << lv->CellText(row, c);
  return ArrayToList(cells);
}

void WriteAllCells(KivObject* o, int row, const SettingRequest& r) {
  KivListView* lv = ListOf(o);
  FirstCell(o, row);
  QString value = r.ValueText;
  const QStringList cells = ListToArray(value);
  // A row number goes stale when sorting moves the row. The persistent index follows the move, so
  // at.row() keeps naming the row the caller meant.
  QPersistentModelIndex at(lv->Model()->index(row, 0));
  // Sorting is held while the cells change one by one and released after the last, so the row is
  // placed by its finished texts.
  lv->HoldSort();
  for (int i = 0; i < cells.size(); ++i) {
    // Cell 0 is exempt because a list without columns still shows the row's own text: with no
    // columns, "a" and "b" write "a" and stop. With three columns and two texts the third cell
    // keeps its text.
    if (i > 0 && i >= lv->ColumnCount()) break;  // a cell beyond the columns ends the write
    lv->Cell(at.row(), i)->setText(cells[i]);
  }
  lv->ReleaseSort();
}

// A role that was never set gives an invalid variant, which reads as an empty text.
QString ReadRole(KivObject* o, int row, int role) { return FirstCell(o, row)->data(role).toString(); }

const std::initializer_list<ListPartRow> kRowWords = {
    {u"内容", ReadWrite, [](KivObject* o, int r) { return FirstCell(o, r)->text(); },
     [](KivObject* o, int r, const SettingRequest& q) { ListOf(o)->SetCellText(r, 0, q.ValueText); }},
    {u"チェック", ReadWrite, [](KivObject* o, int r) { return BoolText(FirstCell(o, r)->checkState() == Qt::Checked); },
     [](KivObject* o, int r, const SettingRequest& q) {
       // Fails for an absent row before CheckValue looks at the text.
       FirstCell(o, r);
       ListOf(o)->SetChecked(r, CheckValue(q.ValueText));
     }},
    // the position follows the shown order: a written one is refused, silently
    {u"番号", ReadWrite, [](KivObject* o, int r) { return NumberText(FirstCell(o, r)->row() + 1); }, nullptr},
    {u"小さいアイコン", ReadWrite,
     [](KivObject* o, int r) { return NumberText(FirstCell(o, r)->data(KivListView::SmallIconRole).toInt()); },
     [](KivObject* o, int r, const SettingRequest& q) { FirstCell(o, r); SetListRowIcon(o, r, q.ValueText, 1); }},
    {u"大きいアイコン", ReadWrite,
     [](KivObject* o, int r) { return NumberText(FirstCell(o, r)->data(KivListView::IconRole).toInt()); },
     [](KivObject* o, int r, const SettingRequest& q) { FirstCell(o, r); SetListRowIcon(o, r, q.ValueText, 0); }},
    {u"太字", ReadWrite, ReadBold, WriteBold},
    {u"色", ReadWrite, ReadColour, WriteColour},
    {u"隠し表示", ReadWrite,
     [](KivObject* o, int r) { return TrueFalse(FirstCell(o, r)->data(KivListView::GhostedRole).toBool()); },
     [](KivObject* o, int r, const SettingRequest& q) {
       // The ghosted state is kept as a bool under the list view's own role, and any number but 0
       // turns it on.
       FirstCell(o, r)->setData(q.Number != 0, KivListView::GhostedRole);
     }},
    {u"ヒント", ReadWrite, [](KivObject* o, int r) { return ReadRole(o, r, Qt::ToolTipRole); },
     [](KivObject* o, int r, const SettingRequest& q) { FirstCell(o, r)->setToolTip(q.ValueText); }},
    {u"情報", ReadWrite, [](KivObject* o, int r) { return ReadRole(o, r, KivListView::TagRole); },
     [](KivObject* o, int r, const SettingRequest& q) { FirstCell(o, r)->setData(q.ValueText, KivListView::TagRole); }},
    {u"全内容", ReadWrite, ReadAllCells, WriteAllCells},
};

}  // namespace

void RunListPartRows(std::initializer_list<ListPartRow> rows, int mode, KivObject* listView, int at,
                     const QString& word, const SettingRequest& req, SettingReply& reply) {
  for (const ListPartRow& row : rows) {
    if (word != QStringView(row.word)) continue;
    // Any mode other than SettingRead is handled as a write.
    const bool reading = mode == SettingRead;
    if ((reading && row.direction == WriteOnly) || (!reading && row.direction == ReadOnly)) {
      // The word is known but used the wrong way: the flag is set, and neither function of the row
      // is called.
      reply.WrongDirection = -1;
      return;
    }
    // A readable row must have a read function, since this call does not test for null. Only the
    // write function may be missing.
    if (reading) reply.Text = row.read(listView, at);
    else if (row.write) row.write(listView, at, req);
    return;
  }
  // Reached only when no row matched, because a match returns from inside the loop whatever its
  // outcome.
  FailNoSetting();
}

void ListItemSetting(int mode, KivObject* listView, int row, const QString& word, SettingRequest& req,
                     SettingReply& reply) {
  RunListPartRows(kRowWords, mode, listView, row, word, req, reply);
}

}  // namespace kiv
