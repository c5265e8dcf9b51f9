/*
 * Carries out the drawing statements. A handler turns the argument texts of its StatementRecord
 * into numbers, moves the pen if a start was given, paints on the surface from CanvasSurface and
 * refreshes the changed area. The surface for painting must be fetched after the positions are
 * parsed, because a position that names an object makes that object the current canvas. The pen,
 * its colour and the fill style are shared state that carries over from one statement to the next.
 */
#include "media/drawing.h"

#include <QFontMetrics>
#include <QVector>

#include "engine/argsplit.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "engine/subsystems.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "media/printerpage.h"
#include "media/surface.h"
#include "media/turtlestate.h"
#include "objects/lookup.h"
#include "window/drawattrs.h"
#include "window/eventstate.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// 描画ロック of every window: -1 on.
struct DrawingLockState {
  qint16 Lock = 0;
};

}  // namespace

bool DrawingLocked() { return KIV_SUBSYSTEM_STATE(DrawingLockState).Lock != 0; }
void SetDrawingLocked(bool on) { KIV_SUBSYSTEM_STATE(DrawingLockState).Lock = on ? -1 : 0; }

namespace {

// The stem only: circles and rectangles compare an argument with it, and RunFilledFigure adds し
// and て to find it inside a verb.
const QString kFillWord = QStringLiteral("塗りつぶ");

// An index past the end gives an empty text, so a left-out argument reads as blank.
QString ArgAt(const StatementRecord& rec, int i) { return rec.Args.value(i); }

// CmdCircle and CmdFill heed the lock; the other drawing statements here refresh at once.
void RefreshUnlessLocked(const DrawSurface& s, const QRect& changed) {
  if (!DrawingLocked()) s.Refresh(changed);
}

// The から corner of 円, 線 and 四角形: the pen moves there first.
void MovePenToStart(const QString& kara) {
  if (Trim(kara).isEmpty()) return;
  qint32 x = 0, y = 0;
  ParsePositionArg(kara, x, y);
  // The surface is looked up after parsing, so the pen that moves belongs to the canvas the
  // position named.
  CanvasSurface().SetPen(x, y);
}

// Two numbers written x,y (each part evaluated), or the value of a text that
// holds no top-level comma (a variable holding 10,20) split the same way.
void SplitPairArg(const QString& source, qint32& x, qint32& y) {
  QString text = Trim(source);
  // One pair of full-width brackets is taken off first; otherwise the comma inside would not count
  // as top-level.
  if (text.startsWith(u'（') && text.endsWith(u'）')) text = text.mid(1, text.size() - 2);
  if (NextSeparator(text, 0, true) > 0) {
    SplitArgs(text, true, {x, y});
    return;
  }
  SplitArgs(EvalValue(text), false, {x, y});
}

// The pen may stand between pixels; halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
// 4.
QPoint PenPoint(const DrawSurface& s) {
  qint32 x = 0, y = 0;
  SkipFailure([&] {
    x = qint32(RoundHalfEven(s.PenX()));
    y = qint32(RoundHalfEven(s.PenY()));
  });
  return QPoint(x, y);
}

}  // namespace

// Reads a position that may begin with an object's name. In 絵の10,20 the の is found at 2, counted
// from 1, so the name is 絵 and the rest 10,20. The name is cut off, and its canvas made current,
// only if it belongs to something with a surface; otherwise the whole text is read as the
// position.
void ParsePositionArg(const QString& source, qint32& x, qint32& y) {
  QString text = source;
  const qsizetype no = InStrOutside(text, u"の", 1);
  if (no > 0) {
    QString name = text.left(no - 1);
    qsizetype posOfNo = -1;
    DrawSurface s;
    if (SurfaceOfObject(FindObject(name, true, false, posOfNo), s)) {
      EventState().TurtleCanvas = s.Widget;
      text = text.mid(no);
    }
  }
  SplitPairArg(text, x, y);
}

// Fills the area of the seed pixel's colour that connects to it sideways or up and down, not
// diagonally. The area is first collected in a mask and painted only at the end, so the colour
// test always sees the original picture, even when the brush has the seed's colour. A start
// outside the image does nothing.
void FloodFill(QImage& image, int x, int y, const QBrush& brush) {
  if (!image.valid(x, y)) return;
  // The loops below read pixels as 32-bit QRgb, so any other format is converted, and the caller's
  // image keeps the new format.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const QRgb seed = image.pixel(x, y);
  QImage mask(w, h, QImage::Format_Grayscale8);
  mask.fill(0);
  auto inside = [&](int px, int py) {
    return mask.constScanLine(py)[px] == 0 && reinterpret_cast<const QRgb*>(image.constScanLine(py))[px] == seed;
  };
  QVector<QPoint> stack{QPoint(x, y)};
  while (!stack.isEmpty()) {
    const QPoint p = stack.takeLast();
    // The same run can be pushed from the row above and the row below; the second visit finds it
    // masked and ends here.
    if (!inside(p.x(), p.y())) continue;
    int left = p.x(), right = p.x();
    while (left > 0 && inside(left - 1, p.y())) --left;
    while (right < w - 1 && inside(right + 1, p.y())) ++right;
    uchar* row = mask.scanLine(p.y());
    for (int i = left; i <= right; ++i) row[i] = 255;
    for (int ny : {p.y() - 1, p.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      // One point is pushed for each run of matching pixels. With left 3 and right 9, and matches
      // at 3 to 5 and 8 to 9, only 3 and 8 are pushed. A run reaching beyond the span is widened
      // when its point is taken.
      for (int i = left; i <= right; ++i)
        if (inside(i, ny) && (i == left || !inside(i - 1, ny))) stack << QPoint(i, ny);
    }
  }
  // the brush laid over the whole picture, kept where the area lies
  QImage pattern(w, h, QImage::Format_ARGB32);
  // The gaps of a hatched brush stay transparent, and the copy below leaves the picture as it was
  // there.
  pattern.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pattern's pixels are read.
    QPainter p(&pattern);
    p.fillRect(pattern.rect(), brush);
  }
  for (int py = 0; py < h; ++py) {
    const uchar* m = mask.constScanLine(py);
    const QRgb* src = reinterpret_cast<const QRgb*>(pattern.constScanLine(py));
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < w; ++px)
      if (m[px] && qAlpha(src[px])) dst[px] = src[px] | 0xFF000000u;
  }
}

// The box's right and bottom edges are left out, as the system's ellipse does.
void CmdCircle(StatementRecord& rec) {
  qint32 w = 0, h = 0;
  SkipFailure([&] { SplitPairArg(ArgAt(rec, 0), w, h); });
  SkipFailure([&] { MovePenToStart(ArgAt(rec, 1)); });
  const DrawSurface s = CanvasSurface();
  // FillStyle 1 means no filling. A filled circle replaces only that value, so a hatch set earlier
  // is kept. The style goes back to 1 at the end, so a hatch serves one figure. Unlike a line or
  // rectangle, a circle leaves the pen at its start.
  const bool fill = Trim(ArgAt(rec, 2)) == kFillWord;
  if (fill && s.Attrs->FillStyle == 1) s.Attrs->FillStyle = 0;
  if (!fill) s.Attrs->FillStyle = 1;
  const QPoint at = PenPoint(s);
  const QRect box(at.x(), at.y(), w - 1, h - 1);
  PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) { p.drawEllipse(box); });
  RefreshUnlessLocked(s, s.PenBounds(box));
  s.Attrs->FillStyle = 1;
}

void CmdLine(StatementRecord& rec) {
  qint32 x2 = 0, y2 = 0;
  SkipFailure([&] { SplitPairArg(ArgAt(rec, 0), x2, y2); });
  SkipFailure([&] { MovePenToStart(ArgAt(rec, 1)); });
  const DrawSurface s = CanvasSurface();
  // Taken before SetPen, because both the stroke and the refreshed area need the old position.
  const QPoint from = DevicePoint(s.PenX(), s.PenY());
  PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) { p.drawLine(from, QPoint(x2, y2)); });
  s.SetPen(x2, y2);
  s.Refresh(s.PenBounds(from, QPoint(x2, y2)));
}

void CmdRect(StatementRecord& rec) {
  QString he = rec.HeArg;
  qint32 w = 0, h = 0;
  SkipFailure([&] { SplitPairArg(ArgAt(rec, 0), w, h); });
  SkipFailure([&] { MovePenToStart(ArgAt(rec, 1)); });
  const DrawSurface s = CanvasSurface();
  const QPoint from = PenPoint(s);
  // The size is relative to the pen: from 10,10 a size of 50,30 gives the corner 60,40. A へ
  // argument replaces this with an absolute corner.
  qint32 x2 = from.x() + w, y2 = from.y() + h;
  if (!Trim(he).isEmpty()) {
    // Cleared so that a へ that can't be read doesn't fall back to the relative corner.
    x2 = y2 = 0;
    SkipFailure([&] { SplitPairArg(he, x2, y2); });
  }
  // The corner may lie left of or above the pen; normalized then swaps the edges.
  const QRect box = QRect(from, QPoint(x2, y2)).normalized();
  const bool filled = Trim(ArgAt(rec, 2)) == kFillWord;
  PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) {
    if (filled) {
      p.fillRect(box, PenQColor());
    } else {
      p.setBrush(Qt::NoBrush);
      // Qt strokes an outline one pixel beyond the given width. From x 10 to 15 the box is 6 wide,
      // and passing 5 puts the right edge on 15, the same column the filled form ends on.
      p.drawRect(box.x(), box.y(), box.width() - 1, box.height() - 1);
    }
  });
  // The pen goes to the corner as given, not to the normalized box's.
  s.SetPen(x2, y2);
  s.Refresh(s.PenBounds(box));
}

void CmdWriteText(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  // Goes in as the particle and comes back as the text bound to it, empty if the statement has
  // none.
  BindParticlesVar(rec, {&de});
  // The colour stays the turtle's pen colour after the statement.
  if (!de.isEmpty()) Turtle().PenColor = unsigned(ParseColor(de));
  if (!Trim(rec.HeArg).isEmpty()) SkipFailure([&] { TurtleSetPosition(rec.HeArg); });
  QString text = EvalValue(rec.WoArg);
  // Only the carriage return divides lines, so "a\r\nb" becomes two lines without a stray
  // character.
  text.remove(u'\n');
  const DrawSurface s = CanvasSurface();
  // A printer page writes the lines itself and reports where they ended; the widget's font is not
  // needed on this path.
  if (s.Page) {
    const QPointF end = s.Page->WriteLines(text.split(u'\r'), s.PenX(), s.PenY(), PenQColor());
    s.SetPen(end.x(), end.y());
    PumpMessages();
    return;
  }
  const QFont font = s.Widget->font();
  const QFontMetrics fm(font);
  double x = s.PenX(), y = s.PenY();
  QPainter p;
  BeginPainter(p, s, PenQColor(), PenQColor());
  p.setFont(font);
  const QStringList lines = text.split(u'\r');
  QRectF written;
  // The first line starts at the pen, later ones at the left edge. With the pen at 30,40 and a
  // line height of 16, the second line starts at 0,56. The pen ends behind the last character, so
  // the next text goes on from there.
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      x = 0;
      y += fm.height();
    }
    // y is the top of the line, while drawText wants the baseline, hence the ascent.
    p.drawText(QPointF(x, y + fm.ascent()), lines[i]);
    const int advance = fm.horizontalAdvance(lines[i]);
    // a glyph may reach past its advance and its line (italics, overhangs, a
    // fallback font's taller glyphs): a line's height more on every side
    const qreal more = fm.height();
    written |= QRectF(x, y, advance, fm.height()).adjusted(-more, -more, more, more);
    x += advance;
  }
  p.end();
  s.SetPen(x, y);
  s.Refresh(s.PenBounds(written.toAlignedRect()));
  PumpMessages();
}

void CmdPoint(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  // で has two meanings: with a へ position it is the colour, without one it is the position itself.
  if (!Trim(rec.HeArg).isEmpty()) {
    if (!de.isEmpty()) Turtle().PenColor = unsigned(ParseColor(de));
    SkipFailure([&] { TurtleSetPosition(rec.HeArg); });
  } else if (!de.isEmpty()) {
    SkipFailure([&] { TurtleSetPosition(de); });
  }
  const DrawSurface s = CanvasSurface();
  const QPoint at = PenPoint(s);
  PaintOn(s, PenQColor(), PenQColor(), [&](QPainter& p) { p.drawPoint(at); });
  s.Refresh(s.PenBounds(at, at));
}

// 「…で塗りつぶしてえん」 holds 塗 of an earlier row: the figure named after
// the fill word is meant, as with 円.
bool RunFilledFigure(StatementRecord& rec) {
  const QString word = kFillWord + u'し' + u'て';
  const qsizetype at = rec.Verb.indexOf(word);
  if (at < 0) return false;
  const xxCmdData* figure = KIV().CommandTable.Find(Trim(rec.Verb.mid(at + word.size())));
  // CmdFill calls this function first, so finding CmdFill again would recurse without end. False
  // sends the caller on to an ordinary fill.
  if (!figure || reinterpret_cast<CommandHandler>(figure->FuncPnt) == CmdFill) return false;
  // The arguments are bound again by the figure's own particle list, on a copy, so the caller's
  // record stays as it was.
  StatementRecord copy = rec;
  BindParticleArgs(copy, figure->JoshiList);
  reinterpret_cast<CommandHandler>(figure->FuncPnt)(copy);
  return true;
}

void CmdFill(StatementRecord& rec) {
  if (RunFilledFigure(rec)) return;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  qint32 x = 0, y = 0;
  if (!Trim(rec.HeArg).isEmpty()) {
    ParsePositionArg(rec.HeArg, x, y);
  } else {
    const QPoint at = PenPoint(CanvasSurface());
    x = at.x();
    y = at.y();
  }
  // A colour given with で serves this fill alone; the pen colour is not changed.
  const QColor colour = de.isEmpty() ? PenQColor() : ColorOfNumber(ParseColor(de));
  const DrawSurface s = CanvasSurface();
  // As with circles, only "no filling" is replaced, and a hatch chosen earlier is used for this
  // one fill.
  if (s.Attrs->FillStyle == 1) s.Attrs->FillStyle = 0;
  const QBrush brush(colour, BrushStyleOf(s.Attrs->FillStyle));
  if (s.Page) s.Page->Fill(x, y, brush);
  else FloodFill(*s.Image, x, y, brush);
  // a fill may reach anywhere
  if (!DrawingLocked()) s.Refresh();
  s.Attrs->FillStyle = 1;
}

}  // namespace kiv
