// System and run-state queries: special characters, それ, the run and its
// last error, input, the screen and windows, the turtle, colours, the Windows
// identity and the environment.
#include "functions/system.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "window/mousepointer.h"
#include "engine/argsplit.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "window/kivwindow.h"
#include "engine/subsystems.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/protection.h"
#include "engine/textkit.h"
#include "functions/datetime.h"
#include "functions/tablekit.h"
#include "objects/channel.h"
#include "media/mediastate.h"
#include "window/eventstate.h"

namespace kiv {

// Returned by reference, so the queries below read whatever was last stored in this one state:
// pointer position, button, key, dropped files and the turtle's canvas.
WindowEventState& EventState() { return KIV_SUBSYSTEM_STATE(WindowEventState); }

// Compares the version as text, not as a number, so that minor 10 and minor 1 stay apart: 1, 4, 10
// builds "4.10" and gives "Windows 98", while 1, 4, 1 builds "4.1" and falls to the general
// "Windows 9x". A version not listed still gets the general name of its family, 9x or NT.
QString WindowsKindName(int platformId, int major, int minor) {
  const QString version = QString::number(major) + u'.' + QString::number(minor);
  QString kind;
  if (platformId == 1) {
    if (version == QStringLiteral("4.0")) kind = QStringLiteral("95");
    else if (version == QStringLiteral("4.10")) kind = QStringLiteral("98");
    else if (version == QStringLiteral("4.90")) kind = QStringLiteral("Me");
    else kind = QStringLiteral("9x");
  } else if (platformId == 2) {
    if (version == QStringLiteral("4.0")) kind = QStringLiteral("NT4.0");
    else if (version == QStringLiteral("5.0")) kind = QStringLiteral("2000");
    else if (version == QStringLiteral("5.1")) kind = QStringLiteral("XP");
    else if (version == QStringLiteral("5.2")) kind = QStringLiteral("Server 2003");
    else kind = QStringLiteral("NT");
  } else {
    // Leaves before the prefix is added; otherwise an unknown platform would give a bare "Windows
    // ".
    return QString();
  }
  return QStringLiteral("Windows ") + kind;
}

float GetWinVersionNumber() {
  const WindowsIdentity& w = EmulatedWindows;
  // the minor version is read as decimals: 4.10 is 4.1
  const QString text = QString::number(w.Major) + u'.' + QString::number(w.Minor);
  // The sum is made in double and narrowed once at the end. The float nearest to 2005.1 is not
  // equal to the double 2005.1, so a caller should compare with a float or by range.
  return float(text.toDouble() + 1000.0 * w.PlatformId);
}

int GetPlatformId() { return EmulatedWindows.PlatformId; }

QString EngineExecutable() {
  // QCoreApplication can tell its path only once an application object exists. Before that, the
  // kernel's link to the running executable gives it.
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// Walks /proc and compares the link target of each process's exe entry with the wanted file. Both
// sides are made canonical, so starting the program through a symbolic link still counts as the
// same file.
bool OtherProcessRuns(const QString& exe, qint64 exceptPid) {
  const QString target = QFileInfo(exe).canonicalFilePath();
  // A file that does not exist has an empty canonical path. So does the link target of a process
  // whose executable was deleted, and without this line the two would compare equal.
  if (target.isEmpty()) return false;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    // /proc also holds directories that are not processes, such as "sys"; only names that are
    // whole numbers are process ids.
    const qint64 pid = entry.toLongLong(&numeric);
    if (!numeric || pid == exceptPid) continue;
    // processes of other users cannot be read; they are not ours to count
    const QString running = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
    if (!running.isEmpty() && QFileInfo(running).canonicalFilePath() == target) return true;
  }
  return false;
}

namespace {

// One step of the HLS conversion: the component of a hue between the two levels.
int HueLevel(int low, int high, int hue) {
  // A full turn of the hue is 240, so a sixth is 40, a half is 120 and two thirds are 160. The
  // four returns below cut the circle at these points: rising, high, falling, low.
  constexpr int Max = 240;
  // The caller shifts a hue of 0..240 by 80 either way, which gives -80..320, so a single turn
  // added or taken away is enough.
  if (hue < 0) hue += Max;
  if (hue > Max) hue -= Max;
  // Rising ramp over the first sixth. Adding 20, half of the divisor 40, rounds to the nearest
  // whole number: low 0, high 240, hue 20 gives (4800 + 20) / 40 = 120.
  if (hue < Max / 6) return low + ((high - low) * hue + Max / 12) / (Max / 6);
  if (hue < Max / 2) return high;
  // Falling ramp, the mirror of the rising one: hue 140 lies 20 before the end at 160 and gives
  // 120 again for low 0 and high 240.
  if (hue < Max * 2 / 3) return low + ((high - low) * (Max * 2 / 3 - hue) + Max / 12) / (Max / 6);
  return low;
}

}  // namespace

// Finds the highest and lowest component for the luminance and saturation, then reads red, green
// and blue from the same curve, a third of a turn apart. Hue 0, luminance 120, saturation 240
// gives high 240 and low 0; red is read at 80 and is high, green at 0 and blue at 160 are low, so
// the result is 255, pure red.
qint32 HlsToRgb(int hue, int luminance, int saturation) {
  constexpr int Max = 240;
  hue = qBound(0, hue, Max);
  luminance = qBound(0, luminance, Max);
  saturation = qBound(0, saturation, Max);
  int r, g, b;
  if (saturation == 0) {
    // Grey: the hue plays no part. The division cuts off rather than rounds, so luminance 120
    // gives 127.
    r = g = b = luminance * 255 / Max;
  } else {
    // Up to the middle, saturation scales the luminance up; above it, the second form keeps the
    // result within the scale. Luminance 180 with saturation 240 gives 420 - 180 = 240.
    const int high = luminance <= Max / 2 ? (luminance * (Max + saturation) + Max / 2) / Max
                                          : luminance + saturation - (luminance * saturation + Max / 2) / Max;
    // High and low lie equally far from the luminance, so it stays their mean.
    const int low = 2 * luminance - high;
    r = (HueLevel(low, high, hue + Max / 3) * 255 + Max / 2) / Max;
    g = (HueLevel(low, high, hue) * 255 + Max / 2) / Max;
    b = (HueLevel(low, high, hue - Max / 3) * 255 + Max / 2) / Max;
  }
  // Each component is held to one byte, since a larger value would run into the bits of its
  // neighbour.
  return qint32(qBound(0, r, 255) | (qBound(0, g, 255) << 8) | (qBound(0, b, 255) << 16));
}

QStringList CommandLineFiles(const QString& commandLine) {
  QStringList pieces;
  // An empty command line gives an empty list, not a list holding one empty name.
  if (commandLine.isEmpty()) return pieces;
  qsizetype start = 1;  // 1-based first character of the piece
  for (;;) {
    // the blank that ends a piece is searched from the piece's second character on
    const qsizetype blank = InStrUnquoted(commandLine, u" ", DoubleQuote, start);
    if (blank == 0) break;
    // Both positions count from 1 and the blank itself is left out. For a.kiv "b c.kiv" the blank
    // is at 6, so the piece is mid(0, 5), a.kiv, and the next one starts at 7.
    pieces << commandLine.mid(start - 1, blank - start);
    start = blank + 1;
  }
  // The rest after the last blank is a piece too. Quotes are removed only after all the cutting,
  // because they decide which blanks cut.
  pieces << commandLine.mid(start - 1);
  for (QString& p : pieces) StripPair(p, u'"', u'"');
  return pieces;
}

namespace {

// The cast tells a graphical application from a plain QCoreApplication, which also has an instance
// but no screen, cursor or clipboard. With no instance at all it gives null as well.
bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
// Stricter than HasGui: widgets and their windows need a QApplication, not just a QGuiApplication.
QApplication* WidgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }
void RequireGui() {
  if (!HasGui()) Fail(QStringLiteral("no display"));
}

// ------------------------------------------------------------------ characters, run state, errors

void FnNewline(QString& result, QString&) { result = QStringLiteral("\r\n"); }
void FnTab(QString& result, QString&) { result = QStringLiteral("\t"); }

// それ: the result of the last function, procedure or value-producing command.
void FnResultValue(QString& result, QString&) {
  // A value made of the single character 3 stands for an object and has no readable text, so a
  // fixed word is shown in its place.
  const QString& v = KIV().ResultValue;
  result = v == QString(QChar(3)) ? QStringLiteral("オブジェクト") : v;
}

void FnTitle(QString& result, QString&) { result = KIV().AppTitle; }
void FnMaterialFolder(QString& result, QString&) { result = KIV().MaterialFolder; }
void FnCommandLine(QString& result, QString&) { result = KIV().CommandLineText; }

void FnSelectedFiles(QString& result, QString&) {
  QStringList files = CommandLineFiles(KIV().CommandLineText);
  result = ArrayToList(files, u",");
}

void FnAlreadyRunning(QString& result, QString&) {
  // The stored flag is asked first, which spares the walk through /proc. This process runs the
  // same executable, so its own id must be left out or the answer would be 1 every time.
  const bool running = KIV().AlreadyRunningFlag || OtherProcessRuns(EngineExecutable(), QCoreApplication::applicationPid());
  result = running ? QStringLiteral("1") : QStringLiteral("0");
}

void FnRunMode(QString& result, QString&) {
  switch (KIV().RunMode) {
    case 0: result = QStringLiteral("KIVA"); break;
    case 1: result = QStringLiteral("エディタ"); break;
    case 2: result = QStringLiteral("KIVファイル"); break;
    case 3: result = QStringLiteral("実行ファイル"); break;
    // Any other mode leaves the result as the caller passed it in.
    default: break;
  }
}

void FnErrorMessage(QString& result, QString&) { result = KIV().LastErrorText; }
void FnErrorNumber(QString& result, QString&) { result = QString::number(KIV().LastErrorNumber); }
void FnErrorFile(QString& result, QString&) { result = KIV().ErrorFile; }
void FnErrorLine(QString& result, QString&) { result = QString::number(KIV().ErrorLine); }
void FnDroppedFiles(QString& result, QString&) { result = EventState().DroppedFiles; }
void FnChannelMessage(QString& result, QString&) { result = ChannelState().Message; }

void FnVersion(QString& result, QString&) {
  result = QStringLiteral("1.64.") + QString::number(EngineRevision);
}

// The engine's file: its name without extension with .scr, .dll or .exe; on
// Linux the executable itself has no extension and is tried last.
void FnLastUpdated(QString& result, QString&) {
  const QFileInfo engine(EngineExecutable());
  // completeBaseName drops only the last extension, so a name with several dots keeps the others.
  const QString base = engine.absolutePath() + u'/' + engine.completeBaseName();
  // The order matters: the first candidate that is a regular file decides the date, even when a
  // later one is newer.
  for (const QString& candidate : {base + QStringLiteral(".scr"), base + QStringLiteral(".dll"),
                                   base + QStringLiteral(".exe"), engine.absoluteFilePath()}) {
    const QFileInfo file(candidate);
    if (!file.isFile()) continue;
    const QDateTime when = file.lastModified();
    const QDate d = when.date();
    const QTime t = when.time();
    // Converts to a day number and the seconds since midnight: 01:02:03 becomes 3723.
    result = DateTimeText(DateTime{DaysFromCivil(d.year(), d.month(), d.day()),
                                   t.hour() * 3600 + t.minute() * 60 + t.second()});
    return;
  }
  Fail(QStringLiteral("the engine's file is not found"));
}

// ------------------------------------------------------------------ input

void FnMouseX(QString& result, QString&) { result = QString::number(EventState().InputState.MouseX); }
void FnMouseY(QString& result, QString&) { result = QString::number(EventState().InputState.MouseY); }
void FnPressedButton(QString& result, QString&) { result = QString::number(EventState().InputState.Button); }
void FnPressedKey(QString& result, QString&) { result = EventState().InputState.KeyName; }
void FnPressedKeyCode(QString& result, QString&) {
  const InputStateRecord& s = EventState().InputState;
  // Gives a list of two numbers: key code 65 with shift value 1 reads "65,1".
  result = QString::number(s.KeyCode) + u',' + QString::number(s.Shift);
}

void FnScreenMouseX(QString& result, QString&) {
  // Asks Qt for the pointer's present place on the screen, unlike the mouse position queries
  // above, which report the stored event state. This one therefore fails without a display.
  RequireGui();
  result = QString::number(QCursor::pos().x());
}
void FnScreenMouseY(QString& result, QString&) {
  RequireGui();
  result = QString::number(QCursor::pos().y());
}

// The live state of a key by its virtual-key code. Linux tells an application
// the modifier keys and the mouse buttons; any other key reads as up.
bool VirtualKeyDown(int code) {
  // Without a display each key reads as up; unlike the screen queries, this is no error.
  if (!HasGui()) return false;
  // Asks the window system for the modifiers held right now. The mouse buttons on the next line
  // come from the events Qt has handled so far, so they can lag behind while a script keeps the
  // event loop waiting.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (code) {
    case 1: return buttons & Qt::LeftButton;
    case 2: return buttons & Qt::RightButton;
    case 4: return buttons & Qt::MiddleButton;
    case 5: return buttons & Qt::BackButton;
    case 6: return buttons & Qt::ForwardButton;
    // The general code and the codes for the left and right key share one answer, because Qt's
    // modifiers do not tell the sides apart. The same holds for the cases below.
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
  // Only the key is evaluated as an expression; the modifiers are compared as the literal words
  // written in the call.
  key = EvalValue(key);
  int code = 0;
  // A line break, the text FnNewline gives, means the Enter key, 13. A single character stands for
  // its upper-case code, so "a" gives 65 and the one digit "5" gives 53, not 5. Longer text is
  // read as a key code, so "16" is Shift.
  if (key == QStringLiteral("\r\n")) code = 13;
  else if (key.size() == 1) code = key.toUpper().at(0).unicode();
  else code = WholeNumber(key);
  bool down = VirtualKeyDown(code);
  // Each named modifier must be held as well as the key. Words that are not recognised change
  // nothing, and neither does the one empty part that an omitted list splits into.
  for (const QString& part : modifiers.split(u'＋')) {
    const QString m = Trim(part);
    if (m == QStringLiteral("コントロール")) down = down && VirtualKeyDown(17);
    else if (m == QStringLiteral("シフト")) down = down && VirtualKeyDown(16);
    else if (m == QStringLiteral("オルト")) down = down && VirtualKeyDown(18);
  }
  result = down ? QStringLiteral("1") : QStringLiteral("0");
}

// ------------------------------------------------------------------ screen, windows, clipboard, fonts

QScreen* PrimaryScreen() {
  RequireGui();
  QScreen* s = QGuiApplication::primaryScreen();
  // Qt returns null when no screen is connected. The callers use the pointer unchecked and rely on
  // Fail not returning.
  if (!s) Fail(QStringLiteral("no screen"));
  return s;
}
void FnScreenWidth(QString& result, QString&) { result = QString::number(PrimaryScreen()->geometry().width()); }
void FnScreenHeight(QString& result, QString&) { result = QString::number(PrimaryScreen()->geometry().height()); }

void FnMouseCursor(QString& result, QString&) {
  QWidget* w = KIV().CurrentWindow;
  int number = 0;  // the default pointer, also while no window has been made
  if (w) {
    // A pointer number stored on the window comes before the cursor's shape. The shape is
    // consulted only if the window was given a cursor itself, since cursor() would otherwise
    // report the one inherited from its parent.
    const QVariant own = w->property("MousePointer");
    if (own.isValid()) number = own.toInt();
    else if (w->testAttribute(Qt::WA_SetCursor)) number = PointerNumberOf(w->cursor().shape());
  }
  result = QString::number(number);
}

QString WindowTitleText(const QWidget* w) {
  QString title = w->windowTitle();
  // Ends the title at the first null character, as a C string would end.
  const qsizetype nul = title.indexOf(QChar(0));
  return nul < 0 ? title : title.left(nul);
}

// The foreground window can only be one of this program's own.
void FnActiveWindowTitle(QString& result, QString&) {
  QApplication* app = WidgetApp();
  QWidget* active = app ? QApplication::activeWindow() : nullptr;
  // Cut to 255 characters after the null character has been dealt with. With no active window the
  // result is left as it was.
  if (active) result = WindowTitleText(active).left(255);
}

// The program's own visible top-level windows with a title, in Qt's order.
void FnRunningWindowList(QString& result, QString&) {
  // A refused permission ends the query with the result untouched and raises no error here. With
  // PermissionCheckOff set, CheckPermission is not called at all.
  if (!KIV().PermissionCheckOff && !CheckPermission(PermProcess)) return;
  if (!WidgetApp()) return;
  QStringList titles;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Windows with a parent, such as dialogs belonging to another window, are skipped along with
    // hidden ones.
    if (!w->isVisible() || w->parentWidget()) continue;
    // Each title is escaped on its own before the join below, which adds plain commas and does no
    // escaping itself.
    QString title = EscapeListItem(w->windowTitle());
    const qsizetype nul = title.indexOf(QChar(0));
    if (nul >= 0) title.truncate(nul);
    if (!title.isEmpty()) titles << title;
  }
  result = titles.join(u',');
}

void FnFontList(QString& result, QString&) {
  // QFontDatabase needs a QGuiApplication, so this check has to come before the families are read.
  RequireGui();
  QStringList names;
  // On Windows, families starting with @ are the vertical-writing variants of fonts that are
  // listed under their plain name too.
  for (const QString& family : QFontDatabase::families())
    if (!family.startsWith(u'@')) names << family;
  result = ArrayToList(names, u",");
}

void FnClipboardText(QString& result, QString&) {
  // Without a display the result stays as it was; a clipboard that holds no text gives the empty
  // text.
  if (HasGui()) result = QGuiApplication::clipboard()->text();
}

// ------------------------------------------------------------------ turtle and colour

TurtleCanvasView* CanvasView() { return dynamic_cast<TurtleCanvasView*>(EventState().TurtleCanvas.data()); }

// For queries that make no sense without a canvas: fails where CanvasView gives null, so callers
// get a reference they need not check. FnTurtleCanvas uses CanvasView directly, because having no
// canvas is a valid answer there.
TurtleCanvasView& Canvas() {
  TurtleCanvasView* c = CanvasView();
  if (!c) Fail(QStringLiteral("no turtle canvas"));
  return *c;
}
void FnTurtleX(QString& result, QString&) { result = NumberText(Canvas().CurrentX()); }
void FnTurtleY(QString& result, QString&) { result = NumberText(Canvas().CurrentY()); }
void FnTurtleCanvas(QString& result, QString&) {
  if (TurtleCanvasView* c = CanvasView()) result = c->DisplayName();
}

qint32 WholeOf(double v) {
  qint32 n = 0;
  // Turtle coordinates are doubles and may lie beyond the 32-bit range; such a value is reported
  // as an overflow instead of being converted.
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

// Hides the turtle's picture while a pixel is read, and shows it again however the read ends.
class SpriteHidden {
 public:
  explicit SpriteHidden(TurtleCanvasView& c) : canvas_(c), hidden_(c.SpriteVisible()) {
    // A turtle that was already hidden is left alone, and the destructor then does not show it
    // either.
    if (!hidden_) return;
    canvas_.SetSpriteVisible(false);
    // Lets the pending messages run so that the hiding takes effect before the pixel is read.
    PumpMessages();
  }
  ~SpriteHidden() {
    if (hidden_) canvas_.SetSpriteVisible(true);
  }
  // A copy would show the turtle again when it is destroyed, possibly while the original still
  // needs it hidden.
  SpriteHidden(const SpriteHidden&) = delete;
  SpriteHidden& operator=(const SpriteHidden&) = delete;

 private:
  TurtleCanvasView& canvas_;
  bool hidden_;
};

void FnPixelColor(QString& result, QString& args) {
  TurtleCanvasView& canvas = Canvas();
  qint32 x = 0, y = 0;
  // With arguments the pixel is the given point; without them it is the one under the turtle.
  if (!Trim(args).isEmpty()) {
    QString xs, ys;
    SplitArgs(args, true, {xs, ys});
    x = WholeNumber(xs);
    y = WholeNumber(ys);
  } else {
    x = WholeOf(canvas.CurrentX());
    y = WholeOf(canvas.CurrentY());
  }
  // Must be a named variable: an unnamed one would be destroyed at the end of this line and show
  // the turtle before the pixel is read. It comes after the arguments are evaluated, so the turtle
  // is hidden only for the reading.
  SpriteHidden hidden(canvas);
  result = ColorToHex(canvas.Point(x, y));
}

void FnTurtleColor(QString& result, QString&) { result = ColorToHex(qint32(Turtle().PenColor)); }

void ThreeWholeNumbers(QString& args, qint32& a, qint32& b, qint32& c) {
  QString as, bs, cs;
  SplitArgs(args, true, {as, bs, cs});
  a = WholeNumber(as);
  b = WholeNumber(bs);
  c = WholeNumber(cs);
}

void FnRgb(QString& result, QString& args) {
  qint32 r, g, b;
  ThreeWholeNumbers(args, r, g, b);
  // Must come before the packing: -1 has all bits set and would overwrite the other components in
  // the OR below.
  if (r < 0 || g < 0 || b < 0) Fail(QStringLiteral("negative colour component"));
  // Values above 255 count as 255, and red sits in the low byte: 255, 128, 0 gives 255 + 32768 =
  // 33023.
  result = ColorToHex(qMin(r, 255) | (qMin(g, 255) << 8) | (qMin(b, 255) << 16));
}

void FnHls(QString& result, QString& args) {
  qint32 h, l, s;
  ThreeWholeNumbers(args, h, l, s);
  // Unlike FnRgb, negative numbers are no error here, because HlsToRgb clamps all three to 0..240.
  result = ColorToHex(HlsToRgb(h, l, s));
}

// ------------------------------------------------------------------ Windows identity, environment

void FnWindowsVersion(QString& result, QString&) {
  result = QString::number(EmulatedWindows.Major) + u'.' + QString::number(EmulatedWindows.Minor);
}
void FnWindowsName(QString& result, QString&) {
  const WindowsIdentity& w = EmulatedWindows;
  result = WindowsKindName(w.PlatformId, w.Major, w.Minor);
}
// Keeps the low word only, since the 95 family of Windows packs its version into the high word of
// the build number. For 2600 it changes nothing.
void FnWindowsBuild(QString& result, QString&) { result = QString::number(EmulatedWindows.Build & 0xFFFF); }

void FnEnvironment(QString& result, QString& args) {
  const QString name = EvalValue(args);
  // The environment is looked up by bytes in the local encoding. The temporary byte array lives
  // until the whole statement ends, so the pointer stays valid during the call. A variable that is
  // not set gives an empty text.
  if (!name.isEmpty()) result = qEnvironmentVariable(name.toLocal8Bit().constData());
}

}  // namespace

// Ties each handler to the names scripts use; commas within a string separate several names for
// one handler. The last number agrees with the arguments a handler cannot do without: キー状態 has 1
// although modifiers may follow, and 色 has 0 because it falls back to the turtle's position.
void RegisterSystemFunctions(NameTable& t) {
  RegisterFunction(t, FnNewline, QStringLiteral("改行,エンター"), 0);
  RegisterFunction(t, FnTab, QStringLiteral("タブ"), 0);
  RegisterFunction(t, FnResultValue, QStringLiteral("応答,それ"), 0);
  RegisterFunction(t, FnTitle, QStringLiteral("タイトル"), 0);
  RegisterFunction(t, FnMaterialFolder, QStringLiteral("素材フォルダ"), 0);
  RegisterFunction(t, FnCommandLine, QStringLiteral("コマンドライン,起動時設定"), 0);
  RegisterFunction(t, FnSelectedFiles, QStringLiteral("選択されたファイル"), 0);
  RegisterFunction(t, FnAlreadyRunning, QStringLiteral("起動中"), 0);
  RegisterFunction(t, FnRunMode, QStringLiteral("実行形式"), 0);
  RegisterFunction(t, FnErrorMessage, QStringLiteral("エラーメッセージ"), 0);
  RegisterFunction(t, FnErrorNumber, QStringLiteral("エラー番号"), 0);
  RegisterFunction(t, FnErrorFile, QStringLiteral("エラーファイル"), 0);
  RegisterFunction(t, FnErrorLine, QStringLiteral("エラー行"), 0);
  RegisterFunction(t, FnDroppedFiles, QStringLiteral("ドロップされたファイル"), 0);
  RegisterFunction(t, FnChannelMessage, QStringLiteral("プログラム間メッセージ"), 0);
  RegisterFunction(t, FnVersion, QStringLiteral("Kivaroのバージョン,KIVのバージョン"), 0);
  RegisterFunction(t, FnLastUpdated, QStringLiteral("Kivaroの最終更新日,KIVの最終更新日"), 0);

  RegisterFunction(t, FnMouseX, QStringLiteral("マウスの横"), 0);
  RegisterFunction(t, FnMouseY, QStringLiteral("マウスの縦"), 0);
  RegisterFunction(t, FnPressedButton, QStringLiteral("押したボタン"), 0);
  RegisterFunction(t, FnPressedKey, QStringLiteral("押したキー"), 0);
  RegisterFunction(t, FnPressedKeyCode, QStringLiteral("押したキー番号"), 0);
  RegisterFunction(t, FnScreenMouseX, QStringLiteral("画面のマウスの横"), 0);
  RegisterFunction(t, FnScreenMouseY, QStringLiteral("画面のマウスの縦"), 0);
  RegisterFunction(t, FnKeyState, QStringLiteral("キー状態"), 1);

  RegisterFunction(t, FnScreenWidth, QStringLiteral("画面の幅"), 0);
  RegisterFunction(t, FnScreenHeight, QStringLiteral("画面の高さ"), 0);
  RegisterFunction(t, FnMouseCursor, QStringLiteral("マウスカーソル"), 0);
  RegisterFunction(t, FnActiveWindowTitle, QStringLiteral("アクティブウィンドウの名前"), 0);
  RegisterFunction(t, FnRunningWindowList, QStringLiteral("起動中プログラム一覧"), 0);
  RegisterFunction(t, FnFontList, QStringLiteral("フォント一覧"), 0);
  RegisterFunction(t, FnClipboardText, QStringLiteral("貼り付け"), 0);

  RegisterFunction(t, FnTurtleX, QStringLiteral("アイコンの横,カメの横"), 0);
  RegisterFunction(t, FnTurtleY, QStringLiteral("アイコンの縦,カメの縦"), 0);
  RegisterFunction(t, FnTurtleCanvas, QStringLiteral("場所"), 0);
  RegisterFunction(t, FnPixelColor, QStringLiteral("色"), 0);
  RegisterFunction(t, FnTurtleColor, QStringLiteral("アイコンの色,カメの色"), 0);
  RegisterFunction(t, FnRgb, QStringLiteral("ＲＧＢ"), 3);
  RegisterFunction(t, FnHls, QStringLiteral("ＨＬＳ"), 3);

  RegisterFunction(t, FnWindowsVersion, QStringLiteral("ウィンドウズのバージョン"), 0);
  RegisterFunction(t, FnWindowsName, QStringLiteral("ウィンドウズの種類"), 0);
  RegisterFunction(t, FnWindowsBuild, QStringLiteral("ウィンドウズのビルド番号"), 0);
  RegisterFunction(t, FnEnvironment, QStringLiteral("環境変数"), 1);
}

}  // namespace kiv
