/*
 * Gives programs the grid's members by name and connects its signals to the event sink. Writes go
 * through the widget's cell store, which checks them and tells the view, and SkipFailure keeps a
 * refusal from reaching the caller. The cell members act on the store's current cell, so a program
 * sets Row and Col first. MakeGrid builds the widget with its object, and ConnectGrid then ties
 * that pair to the sink and the window's router.
 */
#include "window/gridobject.h"

#include <QHeaderView>

#include "engine/core.h"
#include "window/events.h"
#include "window/eventsink.h"
#include "window/kivwindow.h"

namespace kiv {

KivGridObject::KivGridObject(KivGrid* grid, const QString& controlName, int index, KivWindow* window)
    : KivStyledObject(grid, controlName, index, window) {}

// Written by name (cloning, plug-ins), a value the grid refuses changes nothing.
void KivGridObject::SetRows(int n) { SkipFailure([&] { Cells().SetRows(n); }); }
void KivGridObject::SetCols(int n) { SkipFailure([&] { Cells().SetCols(n); }); }
void KivGridObject::SetRow(int r) { SkipFailure([&] { Cells().SetRow(r); }); }
void KivGridObject::SetCol(int c) { SkipFailure([&] { Cells().SetCol(c); }); }
void KivGridObject::SetRowSel(int r) { SkipFailure([&] { Cells().SetRowSel(r); }); }
void KivGridObject::SetColSel(int c) { SkipFailure([&] { Cells().SetColSel(c); }); }
// Needs no SkipFailure: the store keeps its current cell in range, even when the grid shrinks.
void KivGridObject::SetText(const QString& t) { Cells().SetText(Row(), Col(), t); }

// Changes the current cell alone; a selection reaching to RowSel and ColSel is not looked at.
void KivGridObject::EditCurrent(const std::function<void(GridCellStyle&)>& edit) {
  SkipFailure([&] { Cells().EditStyle(Row(), Col(), edit); });
}

// An unset alignment is −1 and reads as 0, the same as a stored 0, though the two are drawn
// differently.
int KivGridObject::CellAlignment() const { return std::max<int>(0, Cells().Style(Row(), Col()).alignment); }

void KivGridObject::SetCellAlignment(int a) {
  if (a < 0 || a > 9) return;
  EditCurrent([a](GridCellStyle& s) { s.alignment = qint16(a); });
}

qint32 KivGridObject::CellBackColor() const { return std::max(0, Cells().Style(Row(), Col()).back); }
void KivGridObject::SetCellBackColor(qint32 c) {
  // The mask keeps the stored colour from being negative, so a write cannot produce the unset
  // mark: −1 becomes 0xFFFFFF, which is white.
  EditCurrent([c](GridCellStyle& s) { s.back = c & 0xFFFFFF; });
}
qint32 KivGridObject::CellForeColor() const { return std::max(0, Cells().Style(Row(), Col()).fore); }
void KivGridObject::SetCellForeColor(qint32 c) {
  EditCurrent([c](GridCellStyle& s) { s.fore = c & 0xFFFFFF; });
}

void KivGridObject::SetCellFontName(const QString& name) {
  // An empty name is the unset mark, so writing one gives the cell the grid's font name again.
  EditCurrent([&name](GridCellStyle& s) { s.fontName = name; });
}
void KivGridObject::SetCellFontSize(double size) {
  // Written as a negation so that NaN, which fails every comparison, is refused too; 2048 itself
  // is accepted.
  if (!(size > 0) || size > 2048) return;
  // Rounded to single precision: 8.25 stays exact, while 8.1 is kept as about 8.1000004.
  EditCurrent([size](GridCellStyle& s) { s.fontSize = double(float(size)); });
}
void KivGridObject::SetCellFontBold(bool on) {
  // Off is stored as 0, not as the unset −1, so a cell can be plain in a bold grid. The three
  // setters below work the same way.
  EditCurrent([on](GridCellStyle& s) { s.bold = on; });
}
void KivGridObject::SetCellFontItalic(bool on) {
  EditCurrent([on](GridCellStyle& s) { s.italic = on; });
}
void KivGridObject::SetCellFontUnderline(bool on) {
  EditCurrent([on](GridCellStyle& s) { s.underline = on; });
}
void KivGridObject::SetCellFontStrikeThrough(bool on) {
  EditCurrent([on](GridCellStyle& s) { s.strikeout = on; });
}

void KivGridObject::SetGridLines(int style) { SkipFailure([&] { Cells().SetGridLines(style); }); }
void KivGridObject::SetGridLinesFixed(int style) { SkipFailure([&] { Cells().SetGridLinesFixed(style); }); }
void KivGridObject::SetGridColor(qint32 c) { Cells().SetGridColor(c & 0xFFFFFF); }
void KivGridObject::SetSort(int kind) { SkipFailure([&] { Cells().Sort(kind); }); }

int KivGridObject::BorderStyle() const { return Grid()->frameShape() == QFrame::NoFrame ? 0 : 1; }
// Any style but 0 gives the frame, so writing 5 reads back as 1.
void KivGridObject::SetBorderStyle(int style) { Grid()->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel); }

QString KivGridObject::TextMatrix(int r, int c) const {
  return Cells().Contains(r, c) ? Cells().Text(r, c) : QString();
}
void KivGridObject::SetTextMatrix(int r, int c, const QString& text) {
  SkipFailure([&] { Cells().SetText(r, c, text); });
}
// −1 is accepted as "every column" in a write, but a read of it gives 0, as for any index outside
// the grid.
int KivGridObject::ColWidth(int c) const { return c >= 0 && c < Cols() ? Cells().ColWidth(c) : 0; }
void KivGridObject::SetColWidth(int c, int twips) { SkipFailure([&] { Cells().SetColWidth(c, twips); }); }
int KivGridObject::RowHeight(int r) const { return r >= 0 && r < Rows() ? Cells().RowHeight(r) : 0; }
void KivGridObject::SetRowHeight(int r, int twips) { SkipFailure([&] { Cells().SetRowHeight(r, twips); }); }
void KivGridObject::ClearItems() { Cells().ClearTexts(); }

// click, double click and the cell moves come from the sink; the rest from the router
const FamilyEventSpec kGridEvents = {u"表",  ClickSource::None, false, ChangeSource::None, false, true,
                                     KeyMode::All, true, true, false, false, false};

KivObject* MakeGrid(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  auto* grid = new KivGrid(parent);
  grid->resize(240, 120);
  return new KivGridObject(grid, controlName, index, window);
}

// Call it once for each grid: a second call would connect the signals again and report each event
// twice.
void ConnectGrid(xEventHandle& sink, KivObject* obj) {
  auto* grid = qobject_cast<KivGrid*>(obj->Widget());
  if (!grid) return;
  sink.xGrid = grid;
  // The lambdas keep the suffix as a bare pointer, so it must be a string literal or live as long.
  // The sink is also the connections' context object, so they end with it.
  QPointer<xEventHandle> s = &sink;
  auto plain = [s](const char16_t* suffix) {
    return [s, suffix] {
      if (s) s->Plain(QStringLiteral("表"), QString::fromUtf16(suffix));
    };
  };
  QObject::connect(grid, &KivGrid::Clicked, &sink, plain(u"をクリック"));
  QObject::connect(grid, &KivGrid::DoubleClicked, &sink, plain(u"をダブルクリック"));
  QObject::connect(grid, &KivGrid::EnterCell, &sink, plain(u"のセルを移動"));
  QObject::connect(grid, &KivGrid::LeaveCell, &sink, plain(u"のセルを移動前"));
  QObject::connect(grid, &KivGrid::Scrolled, &sink, plain(u"を移動"));
  QObject::connect(grid, &KivGrid::SelChanged, &sink, plain(u"が変化"));
  // the fixed cells take the mouse and drops as the data cells do
  KivWindow* w = obj->Window();
  // Without a router the signals above still work; only the headers' routed events are left out.
  if (!w || !w->Router()) return;
  for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()}) {
    // Qt delivers a header's mouse and drop events to its viewport, so the filter sits there and
    // not on the header.
    h->viewport()->installEventFilter(w->Router());
    // Without tracking, moves arrive only while a button is held down.
    h->viewport()->setMouseTracking(true);
    h->viewport()->setAcceptDrops(true);
  }
}

}  // namespace kiv
