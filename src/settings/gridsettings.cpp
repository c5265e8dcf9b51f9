// The settings of the grid (表): the common words first, then the words of
// the current cell and of the whole grid. The grid's own failures (numbered
// above 30000) are shown as message 999 with its description; smaller ones
// are dropped and the word's other steps still run.
#include "engine/colors.h"
#include "engine/errors.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/gridtables.h"
#include "settings/placement.h"
#include "window/gridobject.h"

namespace kiv {

namespace {

using R = const SettingRequest&;
using O = KivObject*;

// qobject_cast gives null for a null object as well as for one of another class, so both end in
// FailNoSetting here and the rows below can use the result without a test of their own.
KivGridObject* GridOf(KivObject* obj) {
  auto* grid = qobject_cast<KivGridObject*>(obj);
  if (!grid) FailNoSetting();
  return grid;
}

// Goes through GridOf, so words that work on the model directly get the same class check as words
// that work on the grid object.
GridModel& CellsOf(KivObject* obj) { return GridOf(obj)->Cells(); }

// The place in this list, counted from 0, is the alignment number itself: 左上 is 0, 中央 is 4, 標準 is
// 9. The reader and the writer of セルの文字位置 share the list, so a word moved or inserted changes the
// meaning of numbers already held by cells.
const QStringList& AlignmentWords() {
  static const QStringList words = {
      QStringLiteral("左上"), QStringLiteral("左中央"), QStringLiteral("左下"), QStringLiteral("中央上"),
      QStringLiteral("中央"), QStringLiteral("中央下"), QStringLiteral("右上"), QStringLiteral("右中央"),
      QStringLiteral("右下"), QStringLiteral("標準")};
  return words;
}

// Shared by セルの線 and 見出しの線, again with the place as the number: なし is 0 and 浮き出し is 3.
const QStringList& LineWords() {
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("通常"), QStringLiteral("くぼみ"),
                                    QStringLiteral("浮き出し")};
  return words;
}

// Used for writing only, since ソート has no reader; the place of the word is the number handed to
// Sort, so 降順 sorts with 2.
const QStringList& SortWords() {
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("昇順"), QStringLiteral("降順")};
  return words;
}

// Sizes are written as whole twips and read as unrounded pixels.
qint32 TwipsOf(double px) { return Whole32(px * 15); }
// A pixel is 15 twips here. Dividing by 15.0 keeps the fraction: 1200 twips read as 80, while 100
// twips read as about 6.67 and not as 6.
QString PixelsText(double twips) { return NumberText(twips / 15.0); }

// Two numbers (column, row or columns, rows): the first is set, then the second.
void WritePair(R r, const std::function<void(int)>& first, const std::function<void(int)>& second) {
  // The numbers are read outside the steps, so a failure in reading them ends the word with
  // neither half set. Only the first two of the four are used.
  const std::array<qint16, 4> n = PlacementNumbers(r);
  // Each half is a step of its own: if the column is refused the row is still set, and only then
  // does Finish raise the failure, which GridSetting sorts by its number.
  GridSteps steps;
  steps.Run([&] { first(n[0]); });
  steps.Run([&] { second(n[1]); });
  steps.Finish();
}

// The current cell's size less one pixel, then its place in the window.
QString CellSize(KivGridObject* g) {
  // The model's sizes are in twips and are turned into pixels before the one is taken off: a cell
  // of 1200 by 300 twips gives 79,19.
  return NumberText(g->CellWidth() / 15.0 - 1) + u',' + NumberText(g->CellHeight() / 15.0 - 1);
}
// The cell's place counts from the grid's own edge in twips, so it is divided first and the grid's
// place is added in pixels: CellLeft 600 in a grid at 10 gives 50.
QString CellPlace(KivGridObject* g) {
  return NumberText(g->CellLeft() / 15.0 + g->Left()) + u',' + NumberText(g->CellTop() / 15.0 + g->Top());
}

// Makes one on/off row from a getter and setter pair of the grid object; a number other than 0
// switches on. It is a macro because the lambdas capture nothing and the method names have to be
// written into them.
#define KIV_CELL_SWITCH(word, member, setter)                                          \
  {                                                                                    \
    word, ReadWrite, [](O o, R) { return BoolText(GridOf(o)->member()); },             \
        [](O o, R r) { GridOf(o)->setter(r.Number != 0); }                             \
  }

// Each row is word, access, reader and writer, with nullptr where the access has no use for one.
// Numbers come from Number, words and names from ValueText, colours from RawText. For 全セルの幅 and
// 全セルの高さ the index -1 addresses all columns or rows, while their readers show only column 0 or row
// 0.
const SettingRows kGridRows = {
    // the current cell
    {u"セルの位置", ReadWrite,
     [](O o, R) { return QString::number(CellsOf(o).Col()) + u',' + QString::number(CellsOf(o).Row()); },
     [](O o, R r) {
       // The value is column then row, the order the reader gives, so a position that was read can
       // be written back; the model's own calls elsewhere take the row first.
       GridModel& c = CellsOf(o);
       WritePair(r, [&](int n) { c.SetCol(n); }, [&](int n) { c.SetRow(n); });
     }},
    {u"セルの横", ReadWrite, [](O o, R) { return QString::number(CellsOf(o).Col()); },
     [](O o, R r) { CellsOf(o).SetCol(Whole32(r.Number)); }},
    {u"セルの縦", ReadWrite, [](O o, R) { return QString::number(CellsOf(o).Row()); },
     [](O o, R r) { CellsOf(o).SetRow(Whole32(r.Number)); }},
    {u"セルの幅", ReadWrite, [](O o, R) { return PixelsText(CellsOf(o).ColWidth(CellsOf(o).Col())); },
     [](O o, R r) { CellsOf(o).SetColWidth(CellsOf(o).Col(), TwipsOf(r.Number)); }},
    {u"セルの高さ", ReadWrite, [](O o, R) { return PixelsText(CellsOf(o).RowHeight(CellsOf(o).Row())); },
     [](O o, R r) { CellsOf(o).SetRowHeight(CellsOf(o).Row(), TwipsOf(r.Number)); }},
    {u"セルの文字位置", ReadWrite, [](O o, R) { return ItemOfList(GridOf(o)->CellAlignment(), AlignmentWords()); },
     [](O o, R r) { GridOf(o)->SetCellAlignment(IndexInList(r.ValueText, AlignmentWords())); }},
    {u"セルの背景色", ReadWrite, [](O o, R) { return ColorToHex(GridOf(o)->CellBackColor()); },
     [](O o, R r) { GridOf(o)->SetCellBackColor(ParseColor(r.RawText)); }},
    {u"セルの文字色", ReadWrite, [](O o, R) { return ColorToHex(GridOf(o)->CellForeColor()); },
     [](O o, R r) { GridOf(o)->SetCellForeColor(ParseColor(r.RawText)); }},
    KIV_CELL_SWITCH(u"セルの太字", CellFontBold, SetCellFontBold),
    KIV_CELL_SWITCH(u"セルの斜体", CellFontItalic, SetCellFontItalic),
    KIV_CELL_SWITCH(u"セルの下線", CellFontUnderline, SetCellFontUnderline),
    {u"セルのフォント名", ReadWrite, [](O o, R) { return GridOf(o)->CellFontName(); },
     [](O o, R r) { GridOf(o)->SetCellFontName(r.ValueText); }},
    {u"セルのフォントサイズ", ReadWrite, [](O o, R) { return SingleText(GridOf(o)->CellFontSize()); },
     [](O o, R r) { GridOf(o)->SetCellFontSize(r.Number); }},
    // a name kept under the cell's picture handle; no picture is loaded
    {u"セルの絵", ReadWrite, [](O o, R) { return GetHandleText(GridOf(o)->CellPicture()); },
     [](O o, R r) { SetHandleText(GridOf(o)->CellPicture(), r.ValueText); }},
    // the whole grid
    {u"セルの量", ReadWrite,
     [](O o, R) { return QString::number(CellsOf(o).Cols()) + u',' + QString::number(CellsOf(o).Rows()); },
     [](O o, R r) {
       // The counts include header row 0 and header column 0: 4,3 makes four columns and three
       // rows, of which 一覧 covers three columns and two rows.
       GridModel& c = CellsOf(o);
       WritePair(r, [&](int n) { c.SetCols(n); }, [&](int n) { c.SetRows(n); });
     }},
    {u"セルの横の量", ReadWrite, [](O o, R) { return QString::number(CellsOf(o).Cols()); },
     [](O o, R r) { CellsOf(o).SetCols(Whole16(r.Number)); }},
    {u"セルの縦の量", ReadWrite, [](O o, R) { return QString::number(CellsOf(o).Rows()); },
     [](O o, R r) { CellsOf(o).SetRows(Whole16(r.Number)); }},
    {u"全セルの幅", ReadWrite, [](O o, R) { return PixelsText(CellsOf(o).ColWidth(0)); },
     [](O o, R r) { CellsOf(o).SetColWidth(-1, TwipsOf(r.Number)); }},
    {u"全セルの高さ", ReadWrite, [](O o, R) { return PixelsText(CellsOf(o).RowHeight(0)); },
     [](O o, R r) { CellsOf(o).SetRowHeight(-1, TwipsOf(r.Number)); }},
    {u"ソート", WriteOnly, nullptr, [](O o, R r) { CellsOf(o).Sort(IndexInList(r.ValueText, SortWords())); }},
    {u"線の色", ReadWrite, [](O o, R) { return ColorToHex(CellsOf(o).GridColor()); },
     [](O o, R r) { GridOf(o)->SetGridColor(ParseColor(r.RawText)); }},
    {u"セルの線", ReadWrite, [](O o, R) { return ItemOfList(CellsOf(o).GridLines(), LineWords()); },
     [](O o, R r) { CellsOf(o).SetGridLines(IndexInList(r.ValueText, LineWords())); }},
    {u"見出しの線", ReadWrite, [](O o, R) { return ItemOfList(CellsOf(o).GridLinesFixed(), LineWords()); },
     [](O o, R r) { CellsOf(o).SetGridLinesFixed(IndexInList(r.ValueText, LineWords())); }},
    {u"選択セルの大きさ", ReadOnly, [](O o, R) { return CellSize(GridOf(o)); }, nullptr},
    {u"選択セルの位置", ReadOnly, [](O o, R) { return CellPlace(GridOf(o)); }, nullptr},
    {u"選択セルの位置と大きさ", ReadOnly, [](O o, R) { return CellSize(GridOf(o)) + u',' + CellPlace(GridOf(o)); },
     nullptr},
    {u"一覧", ReadWrite,
     [](O o, R) {
       // Both bounds are inclusive, hence the minus one. A grid with nothing but its header row
       // asks for rows 1 to 0 and gives the empty text.
       const GridModel& c = CellsOf(o);
       return ReadGridTable(GridOf(o), 1, c.Rows() - 1, 1, c.Cols() - 1);
     },
     [](O o, R r) { WriteGridTable(GridOf(o), r.ValueText, false); }},
    {u"全一覧", ReadWrite,
     [](O o, R) {
       // Starts at the corner, so a grid of three rows and four columns gives three lines of four
       // items, headers included.
       const GridModel& c = CellsOf(o);
       return ReadGridTable(GridOf(o), 0, c.Rows() - 1, 0, c.Cols() - 1);
     },
     [](O o, R r) { WriteGridTable(GridOf(o), r.ValueText, true); }},
    {u"選択一覧", ReadWrite,
     [](O o, R) {
       // Reading covers the selection: Row 2, RowSel 3, Col 1, ColSel 2 gives two lines of two
       // items. Writing the same word starts at Row and Col too, but its extent comes from the
       // text and not from RowSel and ColSel.
       const GridModel& c = CellsOf(o);
       return ReadGridTable(GridOf(o), c.Row(), c.RowSel(), c.Col(), c.ColSel());
     },
     [](O o, R r) { WriteGridSelection(GridOf(o), r.ValueText); }},
    {u"見出し一覧", ReadWrite, [](O o, R) { return ReadGridList(GridOf(o), GridList::Headers); },
     [](O o, R r) { WriteGridList(GridOf(o), GridList::Headers, r.ValueText); }},
    {u"見出し幅一覧", ReadWrite, [](O o, R) { return ReadGridList(GridOf(o), GridList::HeaderWidths); },
     [](O o, R r) { WriteGridList(GridOf(o), GridList::HeaderWidths, r.ValueText); }},
    {u"項目一覧", ReadWrite, [](O o, R) { return ReadGridList(GridOf(o), GridList::Items); },
     [](O o, R r) { WriteGridList(GridOf(o), GridList::Items, r.ValueText); }},
    {u"項目高さ一覧", ReadWrite, [](O o, R) { return ReadGridList(GridOf(o), GridList::ItemHeights); },
     [](O o, R r) { WriteGridList(GridOf(o), GridList::ItemHeights, r.ValueText); }},
};

#undef KIV_CELL_SWITCH

}  // namespace

// A result of -1 from CommonSetting means the word is done; otherwise the grid's rows are tried.
// Each normal return from here is -1 as well, so a word that is not known leaves as a failure and
// not as a result.
int GridSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // Stands before the try, so a failure of a common word reaches the caller as it is, whatever its
  // number.
  if (CommonSetting(mode, obj, req, reply) == -1) return -1;
  try {
    // False means that no row took the word. FailNoSetting is called inside the try, so its
    // failure goes through the same test by number as those of the rows.
    if (!RunSettingRows(kGridRows, mode, obj, req, reply)) FailNoSetting();
  } catch (const EngineFailure& f) {
    // The limit itself belongs to the lower group: 30000 is thrown on to the caller, 30001 is
    // shown as message 999.
    if (f.number <= 30000) throw;
    RaiseError(999, IconInformation, f.what_text);
  }
  return -1;
}

}  // namespace kiv
