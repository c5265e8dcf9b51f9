// The window's title, place, size, state and size limits. Places and outer
// sizes are screen pixels of the frame; client sizes are the canvas's, in the
// window's coordinate unit. A minimized or maximized window refuses moves and
// size changes.
#include "settings/window.h"

#include <QGuiApplication>
#include <QScreen>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "objects/windows.h"
#include "settings/common.h"
#include "settings/drawingsettings.h"
#include "settings/placement.h"
#include "window/canvas.h"
#include "window/kivwindow.h"
#include "window/scale.h"

namespace kiv {

// A null object and one without a window both end in FailGone, so callers use the result
// unchecked.
KivWindow* WindowOfObject(KivObject* obj) {
  KivWindow* w = obj ? obj->AsWindow() : nullptr;
  if (!w) FailGone();
  return w;
}

namespace {

using R = const SettingRequest&;
using O = KivObject*;

// The position of a word is the state number that StateOf returns and WriteState takes: 0, 1 or 2.
const QStringList& StateWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("最小化"), QStringLiteral("最大化")};
  return words;
}

// Not interchangeable with StateWords: 最小化 is 3 here but 1 there, and 1 here is 中央.
const QStringList& InitialStateWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("中央"), QStringLiteral("最大化"),
                                    QStringLiteral("最小化")};
  return words;
}

// A number that does not fit 32 bits fails as an overflow instead of being cut short.
int WholeOf(double v) {
  qint32 n = 0;
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

QRect Outer(const KivWindow* w) { return w->frameGeometry(); }
// What title bar and borders add: a frame of 816 by 639 around a client area of 800 by 600 gives
// 16 by 39.
QSize FrameMargins(const KivWindow* w) { return Outer(w).size() - w->size(); }

// Fail leaves by exception, so callers put this before their first change. Full screen is refused
// as well.
void RefuseWhileMinMax(const KivWindow* w) {
  if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    Fail(QStringLiteral("the window is minimized or maximized"));
}

void MoveTo(KivWindow* w, int x, int y) {
  RefuseWhileMinMax(w);
  w->move(x, y);
}

// The outer size; the frame's share comes off the client area.
void ResizeOuter(KivWindow* w, int width, int height) {
  RefuseWhileMinMax(w);
  const QSize frame = FrameMargins(w);
  // Clamped at 0: an outer width of 10 with 16 of frame asks for a client width of 0, not -6.
  w->ResizeClient(qMax(0, width - frame.width()), qMax(0, height - frame.height()));
}

// In hosted mode the window goes back to the origin after the size words, whether or not the
// resize was refused.
void EndHosted(KivWindow* w) {
  if (KIV().HostedMode) w->move(0, 0);
}

// The centre on the primary screen, of the outer frame.
QPoint ScreenCentre(const KivWindow* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) Fail(QStringLiteral("no screen"));
  // Room is negative when the frame is larger than the screen: 1080 less 1200 is -120, which puts
  // the top at -60 and lets both ends stick out equally.
  const QSize room = screen->geometry().size() - Outer(w).size();
  return QPoint(int(RoundHalfEven(room.width() / 2.0)), int(RoundHalfEven(room.height() / 2.0)));
}

// The client size in the window's unit, and a client size given in it, in pixels.
double ClientUnits(const KivWindow* w, bool across) {
  // Measured on the canvas, the same basis that the client-size writers subtract from.
  const QSize c = w->Canvas()->size();
  return PixelsToUnits(across ? c.width() : c.height(), WindowScaleMode(w));
}

double UnitsAsPixels(const KivWindow* w, double units) { return UnitsToPixels(units, WindowScaleMode(w)); }

// Turns the wanted client edge into growth of the outer frame. With a canvas 300 wide, an outer
// width of 316 and a wish of 400 pixels, grow is 100 and the new outer width 416. The other edge
// is passed on as it is.
void WriteClientEdge(KivWindow* w, double units, bool across) {
  const QSize c = w->Canvas()->size();
  const QRect o = Outer(w);
  const int grow = WholeOf(UnitsAsPixels(w, units)) - (across ? c.width() : c.height());
  if (across) ResizeOuter(w, o.width() + grow, o.height());
  else ResizeOuter(w, o.width(), o.height() + grow);
}

// Writes one coordinate and passes the frame's present value for the other, so a centre word here
// centres along one axis only.
void WriteEdge(O o, R r, bool across) {
  KivWindow* w = WindowOfObject(o);
  if (IsCentreWord(r.ValueText)) {
    const QPoint c = ScreenCentre(w);
    MoveTo(w, across ? c.x() : Outer(w).x(), across ? Outer(w).y() : c.y());
    return;
  }
  const int n = WholeOf(r.Number);
  MoveTo(w, across ? n : Outer(w).x(), across ? Outer(w).y() : n);
}

// 中央 is found in the evaluated value too: 「位置は「中央」」 centres as well.
void WritePosition(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  if (IsCentreWord(r.RawText) || IsCentreWord(r.ValueText)) {
    const QPoint c = ScreenCentre(w);
    MoveTo(w, c.x(), c.y());
    return;
  }
  // PlacementNumbers yields four 16-bit numbers, of which a position uses the first two.
  const std::array<qint16, 4> n = PlacementNumbers(r);
  MoveTo(w, n[0], n[1]);
}

void WriteState(KivWindow* w, int state) {
  // Checked before anything is changed, so a bad number leaves the window as it was.
  if (state < 0 || state > 2) Fail(QStringLiteral("no such state"));
  // Both bits are cleared before one is set, so minimized and maximized never stand together,
  // while other bits such as the active one survive.
  const Qt::WindowStates keep = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  w->setWindowState(keep | (state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState));
}

// Minimized is tested first because Qt can hold the maximized bit along with it. Full screen has
// no word of its own and reads as 最大化.
int StateOf(const KivWindow* w) {
  if (w->windowState() & Qt::WindowMinimized) return 1;
  if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
  return 0;
}

void WriteSize(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  // A state word is accepted in place of numbers; indexOf gives -1 for other text, which is then
  // read as width and height.
  const int state = StateWords().indexOf(Trim(r.ValueText));
  if (state >= 0) {
    WriteState(w, state);
  } else {
    const std::array<qint16, 4> n = PlacementNumbers(r);
    // A refused resize is swallowed so that EndHosted still runs. The numbers are read outside, so
    // a failure there leaves the method.
    SkipFailure([&] { ResizeOuter(w, n[0], n[1]); });
  }
  EndHosted(w);
}

void WriteClientSize(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  const std::array<qint16, 4> n = PlacementNumbers(r);
  SkipFailure([&] {
    RefuseWhileMinMax(w);
    const QSize c = w->Canvas()->size();
    const QRect outer = Outer(w);
    // Each edge grows by the wanted canvas pixels less the present ones, as in WriteClientEdge,
    // but both go into a single resize.
    ResizeOuter(w, outer.width() + WholeOf(UnitsAsPixels(w, n[0])) - c.width(),
                outer.height() + WholeOf(UnitsAsPixels(w, n[1])) - c.height());
  });
  EndHosted(w);
}

// x, y 16-bit, width, height and state 32-bit; a refused move still lets the state change.
void WritePlacement(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  qint16 x = 0, y = 0;
  qint32 width = 0, height = 0, state = 0;
  // The targets are filled in the order of the text and start at 0, so a state left unfilled means
  // 標準.
  SplitArgsOf(r.RawText, r.ValueText, {x, y, width, height, state});
  SkipFailure([&] {
    // Needed here because move and ResizeClient are called directly, without the checks in MoveTo
    // and ResizeOuter.
    RefuseWhileMinMax(w);
    const QSize frame = FrameMargins(w);
    w->move(x, y);
    w->ResizeClient(qMax(0, width - frame.width()), qMax(0, height - frame.height()));
  });
  // Comes last: minimizing or maximizing first would make the move and resize above refuse. A
  // state outside 0 to 2 therefore fails after the window has already moved.
  WriteState(w, state);
}

// Gives the five numbers in the order WritePlacement takes them, so the text read can be written
// back.
QString ReadPlacement(O o, R) {
  KivWindow* w = WindowOfObject(o);
  const QRect g = Outer(w);
  return QStringLiteral("%1,%2,%3,%4,%5").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(StateOf(w));
}

// The limits are outer sizes; the window procedure keeps the user within them once hooked.
void WriteLimits(O o, R r, bool largest) {
  KivWindow* w = WindowOfObject(o);
  const std::array<qint16, 4> n = PlacementNumbers(r);
  (largest ? w->MaxSizeX : w->MinSizeX) = n[0];
  (largest ? w->MaxSizeY : w->MinSizeY) = n[1];
  // The limits are already stored at this point, so they read back in hosted mode too, though
  // nothing enforces them from here.
  if (KIV().HostedMode) return;
  HookFormProc(w);
  w->ApplySizeLimits();
}

QString ReadLimits(O o, bool largest) {
  KivWindow* w = WindowOfObject(o);
  return largest ? QStringLiteral("%1,%2").arg(w->MaxSizeX).arg(w->MaxSizeY)
                 : QStringLiteral("%1,%2").arg(w->MinSizeX).arg(w->MinSizeY);
}

// The property holds a number, which is turned back into its word by position in
// InitialStateWords.
QString ReadInitialState(O o, R) {
  qint32 n = 0;
  ToInt32(ToNumber(WindowOfObject(o)->Prop(QStringLiteral("初期状態")).toString()), n);
  return ItemOfList(n, InitialStateWords());
}

void WriteInitialState(O o, R r) {
  // Matched without trimming. A known word is stored as its index, 最小化 as 3, and other text as its
  // number, unchecked. The window's present state is not touched.
  const int i = int(InitialStateWords().indexOf(r.ValueText));
  WindowOfObject(o)->SetProp(QStringLiteral("初期状態"), i >= 0 ? double(i) : r.Number);
}

QString Number(int v) { return QString::number(v); }

// Each row pairs a word with its reader and writer. The window is looked up again on each access,
// so one that has gone fails there instead of being used through a stale pointer.
const SettingRows kWindowRows = {
    {u"名前", ReadWrite, [](O o, R) { return WindowOfObject(o)->windowTitle(); },
     [](O o, R r) { WindowOfObject(o)->setWindowTitle(r.ValueText); }},
    {u"横", ReadWrite, [](O o, R) { return Number(Outer(WindowOfObject(o)).x()); },
     [](O o, R r) { WriteEdge(o, r, true); }},
    {u"縦", ReadWrite, [](O o, R) { return Number(Outer(WindowOfObject(o)).y()); },
     [](O o, R r) { WriteEdge(o, r, false); }},
    {u"幅", ReadWrite, [](O o, R) { return Number(Outer(WindowOfObject(o)).width()); },
     [](O o, R r) {
       KivWindow* w = WindowOfObject(o);
       // The height passed is the present outer one, so only the width changes.
       ResizeOuter(w, WholeOf(r.Number), Outer(w).height());
     }},
    {u"高さ", ReadWrite, [](O o, R) { return Number(Outer(WindowOfObject(o)).height()); },
     [](O o, R r) {
       KivWindow* w = WindowOfObject(o);
       ResizeOuter(w, Outer(w).width(), WholeOf(r.Number));
     }},
    {u"中の幅", ReadWrite, [](O o, R) { return SingleText(ClientUnits(WindowOfObject(o), true)); },
     [](O o, R r) { WriteClientEdge(WindowOfObject(o), r.Number, true); }},
    {u"中の高さ", ReadWrite, [](O o, R) { return SingleText(ClientUnits(WindowOfObject(o), false)); },
     [](O o, R r) { WriteClientEdge(WindowOfObject(o), r.Number, false); }},
    {u"位置", ReadWrite,
     [](O o, R) {
       const QRect g = Outer(WindowOfObject(o));
       return Number(g.x()) + u',' + Number(g.y());
     },
     WritePosition},
    {u"大きさ", ReadWrite,
     [](O o, R) {
       const QRect g = Outer(WindowOfObject(o));
       return Number(g.width()) + u',' + Number(g.height());
     },
     WriteSize},
    {u"中の大きさ", ReadWrite,
     [](O o, R) {
       KivWindow* w = WindowOfObject(o);
       return SingleText(ClientUnits(w, true)) + u',' + SingleText(ClientUnits(w, false));
     },
     WriteClientSize},
    {u"状態", ReadWrite, [](O o, R) { return ItemOfList(StateOf(WindowOfObject(o)), StateWords()); },
     [](O o, R r) { WriteState(WindowOfObject(o), IndexInList(r.ValueText, StateWords())); }},
    {u"位置と大きさ", ReadWrite, ReadPlacement, WritePlacement},
    {u"最大サイズ", ReadWrite, [](O o, R) { return ReadLimits(o, true); }, [](O o, R r) { WriteLimits(o, r, true); }},
    {u"最小サイズ", ReadWrite, [](O o, R) { return ReadLimits(o, false); }, [](O o, R r) { WriteLimits(o, r, false); }},
    {u"初期状態", ReadWrite, ReadInitialState, WriteInitialState},
};

}  // namespace

// A failing step of the window's own words is skipped; the word is still answered.
int WindowSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  bool took = false;
  try {
    // The order matters: the first table that knows the word takes it, and the later ones are not
    // asked.
    took = RunSettingRows(kWindowRows, mode, obj, req, reply) || WindowFrameSetting(mode, obj, req, reply) ||
           DrawingSetting(mode, obj, req, reply, DrawingOnWindow);
  } catch (const EngineFailure& f) {
    // A window that has gone must reach the caller; other failures in these tables count as an
    // answered word.
    if (f.number == 340) throw;
    took = true;
  }
  if (took) return -1;
  // Runs outside the try, so failures of the common words are not skipped.
  if (CommonSetting(mode, obj, req, reply) == -1) return -1;
  FailNoSetting();
}

}  // namespace kiv
