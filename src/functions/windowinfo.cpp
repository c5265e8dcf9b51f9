/*
 * Answers questions about the pointer, keys, screen, own windows, fonts, clipboard and turtle by
 * writing text into `result`. Without a display or a canvas there are two outcomes. Functions that
 * go through RequireGui, PrimaryScreen or Canvas fail, while the others leave `result` as it came
 * or answer 0. The turtle functions share the current canvas held in EventState, and the pen
 * colour comes from the turtle state and needs no canvas.
 */
#include "functions/windowinfo.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "commands/mousepointer.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/protection.h"
#include "engine/textkit.h"
#include "functions/system.h"
#include "functions/tablekit.h"
#include "media/media.h"
#include "window/kivwindow.h"

namespace kiv {

// Also false while no application object exists, since qobject_cast of null is null.
static bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
// Stricter than HasGui: a QGuiApplication without widgets passes there but gives null here, so
// code that lists widgets must ask this one.
static QApplication* WidgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }
static void RequireGui() {
  if (!HasGui()) Fail(QStringLiteral("no display"));
}

void FnScreenMouseX(QString& result, QString&) {
  RequireGui();
  result = QString::number(QCursor::pos().x());
}
void FnScreenMouseY(QString& result, QString&) {
  RequireGui();
  result = QString::number(QCursor::pos().y());
}

// The live state of a key by its virtual-key code. Linux tells an application
// the modifier keys and the mouse buttons; any other key reads as up.
static bool VirtualKeyDown(int code) {
  if (!HasGui()) return false;
  // The modifiers are asked of the window system at this moment; the mouse buttons are those Qt
  // knows from the events it has handled so far.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (code) {
    case 1: return buttons & Qt::LeftButton;
    case 2: return buttons & Qt::RightButton;
    case 4: return buttons & Qt::MiddleButton;
    case 5: return buttons & Qt::BackButton;
    case 6: return buttons & Qt::ForwardButton;
    // Qt's modifier flags don't tell left from right, so the general code and both sided codes
    // share one answer: 16, 160 and 161 are all Shift.
    case 16: case 160: case 161: return mods & Qt::ShiftModifier;
    case 17: case 162: case 163: return mods & Qt::ControlModifier;
    case 18: case 164: case 165: return mods & Qt::AltModifier;
    case 91: case 92: return mods & Qt::MetaModifier;
    default: return false;
  }
}

void FnKeyState(QString& result, QString& args) {
  QString key, modifiers;
  SplitArgs(args, false, {key, modifiers});
  // One character stands for its upper-case code, so "a" and "A" both give 65. A longer text is
  // read as a number: "16" asks for Shift.
  key = EvalValue(key);
  int code = 0;
  if (key == QStringLiteral("\r\n")) code = 13;
  else if (key.size() == 1) code = key.toUpper().at(0).unicode();
  else code = WholeNumber(key);
  bool down = VirtualKeyDown(code);
  // Each named modifier can only turn the answer to up, never to down. An unknown word is ignored,
  // and an empty list gives one empty part that changes nothing.
  for (const QString& part : modifiers.split(u'＋')) {
    const QString m = Trim(part);
    if (m == QStringLiteral("コントロール")) down = down && VirtualKeyDown(17);
    else if (m == QStringLiteral("シフト")) down = down && VirtualKeyDown(16);
    else if (m == QStringLiteral("オルト")) down = down && VirtualKeyDown(18);
  }
  result = down ? QStringLiteral("1") : QStringLiteral("0");
}

// ------------------------------------------------------------------ screen, windows, clipboard, fonts

static QScreen* PrimaryScreen() {
  RequireGui();
  // Qt gives null when no screen is attached; failing here lets the callers use the pointer
  // unchecked.
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) Fail(QStringLiteral("no screen"));
  return s;
}
void FnScreenWidth(QString& result, QString&) { result = QString::number(PrimaryScreen()->geometry().width()); }
void FnScreenHeight(QString& result, QString&) { result = QString::number(PrimaryScreen()->geometry().height()); }

void FnMouseCursor(QString& result, QString&) {
  QWidget* w = KIV().CurrentWindow.data();
  int number = 0;  // the default pointer, also while no window has been made
  if (w) {
    // The window's own MousePointer property wins. The cursor shape counts only if the widget was
    // given a cursor itself, as cursor() would otherwise report an inherited one.
    const QVariant own = w->property("MousePointer");
    if (own.isValid()) number = own.toInt();
    else if (w->testAttribute(Qt::WA_SetCursor)) number = PointerNumberOf(w->cursor().shape());
  }
  result = QString::number(number);
}

// The title up to its first NUL character, or all of it if there is none.
static QString WindowTitleText(const QWidget* w) {
  QString title = w->windowTitle();
  const qsizetype nul = title.indexOf(QChar(0));
  return nul < 0 ? title : title.left(nul);
}

// The foreground window can only be one of this program's own.
void FnActiveWindowTitle(QString& result, QString&) {
  QApplication* app = WidgetApp();
  QWidget* active = app ? QApplication::activeWindow() : nullptr;
  if (active) result = WindowTitleText(active).left(255);
}

// The program's own visible top-level windows with a title, in Qt's order.
void FnRunningWindowList(QString& result, QString&) {
  // A refused permission is not a failure: the function returns with `result` untouched.
  if (!KIV().PermissionCheckOff && !CheckPermission(PermProcess)) return;
  if (!WidgetApp()) return;
  QStringList titles;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // A window with a parent, such as a dialog owned by another window, is left out even though Qt
    // counts it as top-level.
    if (!w->isVisible() || w->parentWidget()) continue;
    // Titles are escaped one by one because the join below adds nothing but commas. One that is
    // empty after the cut at NUL is dropped, so it leaves no blank entry.
    QString title = EscapeListItem(w->windowTitle());
    const qsizetype nul = title.indexOf(QChar(0));
    if (nul >= 0) title.truncate(nul);
    if (!title.isEmpty()) titles << title;
  }
  result = titles.join(u',');
}

// Names that begin with @ are skipped; by Windows convention they are the vertical-writing twins
// of fonts already listed.
void FnFontList(QString& result, QString&) {
  RequireGui();
  QStringList names;
  for (const QString& family : QFontDatabase::families())
    if (!family.startsWith(u'@')) names << family;
  result = ArrayToList(names, u",");
}

// A clipboard that holds no text gives an empty result.
void FnClipboardText(QString& result, QString&) {
  if (HasGui()) result = QGuiApplication::clipboard()->text();
}

// ------------------------------------------------------------------ turtle and colour

static TurtleCanvasView* CanvasView() { return dynamic_cast<TurtleCanvasView*>(EventState().TurtleCanvas.data()); }

// For callers that can't go on without a canvas. CanvasView itself gives null both when none is
// set and when the current object is of another type.
static TurtleCanvasView& Canvas() {
  TurtleCanvasView* c = CanvasView();
  if (!c) Fail(QStringLiteral("no turtle canvas"));
  return *c;
}
void FnTurtleX(QString& result, QString&) { result = NumberText(Canvas().CurrentX()); }
void FnTurtleY(QString& result, QString&) { result = NumberText(Canvas().CurrentY()); }
void FnTurtleCanvas(QString& result, QString&) {
  if (TurtleCanvasView* c = CanvasView()) result = c->DisplayName();
}

// A turtle coordinate that doesn't fit 32 bits fails as an overflow instead of being cut.
static qint32 WholeOf(double v) {
  qint32 n = 0;
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

// Hides the turtle's picture while a pixel is read, and shows it again however the read ends.
namespace {

// Visibility is read once, on construction, so a turtle that was already hidden stays hidden
// afterwards.
class SpriteHidden {
 public:
  explicit SpriteHidden(TurtleCanvasView& c) : canvas_(c), hidden_(c.SpriteVisible()) {
    if (!hidden_) return;
    canvas_.SetSpriteVisible(false);
    // Pending events are handled here so that the repaint without the turtle can happen before the
    // pixel is read.
    PumpMessages();
  }
  ~SpriteHidden() {
    if (hidden_) canvas_.SetSpriteVisible(true);
  }
  // A copy's destructor would show the turtle while the first guard still needs it hidden.
  SpriteHidden(const SpriteHidden&) = delete;
  SpriteHidden& operator=(const SpriteHidden&) = delete;

 private:
  TurtleCanvasView& canvas_;
  bool hidden_;
};

}  // namespace

// Reads the pixel at the given x,y, or under the turtle when the argument is blank.
void FnPixelColor(QString& result, QString& args) {
  TurtleCanvasView& canvas = Canvas();
  qint32 x = 0, y = 0;
  if (!Trim(args).isEmpty()) {
    QString xs, ys;
    SplitArgs(args, true, {xs, ys});
    x = WholeNumber(xs);
    y = WholeNumber(ys);
  } else {
    x = WholeOf(canvas.CurrentX());
    y = WholeOf(canvas.CurrentY());
  }
  // Made only after the coordinates are known, so a bad argument fails without making the turtle
  // flicker. It lives until the function returns, past the read.
  SpriteHidden hidden(canvas);
  result = ColorToHex(canvas.Point(x, y));
}

void FnTurtleColor(QString& result, QString&) { result = ColorToHex(qint32(Turtle().PenColor)); }

}  // namespace kiv
