// The system settings written 「XはY」. Each handler reads the right side as
// written (WoArg) and evaluates it itself where it needs a value.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <cmath>
#include <functional>

#include "window/eventstate.h"
#include "window/mousepointer.h"
#include "engine/argsplit.h"
#include "engine/colors.h"
#include "media/mediastate.h"
#include "media/pictures.h"
#include "media/printerpage.h"
#include "media/turtlestate.h"
#include "objects/lookup.h"
#include "objects/printservice.h"
#include "window/objectstate.h"
#include "window/canvas.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/keynames.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/textkit.h"
#include "platform/textfile.h"

namespace kiv {

namespace {

void SetAppTitle(StatementRecord& rec) {
  KIVEngine& e = KIV();
  e.AppTitle = EvalValue(rec.WoArg);
  QCoreApplication::setApplicationName(e.AppTitle);
}

void SetErrorMode(StatementRecord& rec) {
  KIVEngine& e = KIV();
  const QString& w = rec.WoArg;
  if (w == QStringLiteral("表示")) e.ErrorMode = 0;
  else if (w == QStringLiteral("無視")) e.ErrorMode = 2;
  else if (w == QStringLiteral("続ける")) e.ErrorMode = 3;
  else if (w == QStringLiteral("報告")) e.ErrorMode = 4;
  else {
    e.ErrorMode = 1;
    e.ErrorProcedure = w;
  }
}

void SetProgressHandler(StatementRecord& rec) {
  KIVEngine& e = KIV();
  e.ProgressProcedure = rec.WoArg;
  e.ProgressOn = !rec.WoArg.isEmpty();
}

// Linux has no drives: the path alone is made the current folder.
void SetWorkFolder(StatementRecord& rec) {
  QString path = EvalValue(rec.WoArg);
  if (path.isEmpty() || !IsFileSystemName(path) || !QDir::setCurrent(ToFsPath(path))) RaiseError(201, IconStop, path);
}

void SetStartupParameter(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (e.RunMode == 1) e.CommandLineText = EvalValue(rec.WoArg);
}

void SetSettingsFile(StatementRecord& rec) { KIV().SettingsFilePath = EvalValue(rec.WoArg); }

void SetLocalVariables(StatementRecord& rec) {
  KIVEngine& e = KIV();
  NameTable* scope = nullptr;
  SkipFailure([&] {
    if (e.CallerLine == -1) {
      auto& fv = e.Context.Modules[e.CurrentModule].FileVariables;
      if (!fv) fv = MakeShared<NameTable>();
      scope = fv.get();
    } else {
      if (!e.LocalVariables) e.LocalVariables = MakeShared<NameTable>();
      scope = e.LocalVariables.get();
    }
  });
  if (!scope) return;
  for (QString name : SplitArgsToArray(rec.WoArg, false)) {
    name = Trim(name);
    xxCmdData v;
    v.Name = name;
    if (!scope->Add(v)) {
      RaiseErrorText(name + QStringLiteral("は、すでに利用されています。"), 299, IconStop);
      return;
    }
  }
}

// Inside a key procedure these replace (or, with 0, cancel) the key.
void SetPressedKey(StatementRecord& rec) {
  InputStateRecord& s = EventState().InputState;
  int code = s.KeyCode, shift = 0;
  KeyNameToCode(EvalValue(rec.WoArg), code, shift);
  s.KeyName = KeyCodeToName(code, shift);
}

void SetPressedKeyCode(StatementRecord& rec) {
  qint16 code = 0;
  if (ToInt16(EvalNumber(rec.WoArg), code)) EventState().InputState.KeyCode = code;
}

// The evaluated right side as a 16-bit whole number, halves to even; false
// for a text that is no number or a number out of range.
bool EvaluatedInt16(const QString& written, qint16& out) {
  double v = 0;
  return ParseNumeric(EvalValue(written), v) && ToInt16(v, out);
}

void SetTurtleColor(StatementRecord& rec) { Turtle().PenColor = unsigned(ParseColor(rec.WoArg)); }

// The program counts degrees clockwise from straight up, the turtle
// counter-clockwise from the x axis; only a negative result is brought into
// 0..359.
void SetTurtleDirection(StatementRecord& rec) {
  TurtleState& t = Turtle();
  t.Heading = float(90.0 - EvalNumber(rec.WoArg));
  if (t.Heading < 0) {
    qint32 r = 0;
    if (!ToInt32(t.Heading, r)) FailOverflow();
    t.Heading = std::abs(r % 360 + 360);
  }
  UpdateTurtleImage();
}

// かめ, 亀 and カメ as written give back the turning turtle; anything else is
// a picture text, shown unturned from then on.
void SetTurtleShape(StatementRecord& rec) {
  TurtleState& t = Turtle();
  const QString& written = rec.WoArg;
  if (written == u"かめ" || written == u"亀" || written == u"カメ") {
    t.FollowsHeading = true;
    SkipFailure([] { UpdateTurtleImage(); });
    return;
  }
  t.FollowsHeading = false;
  SkipFailure([&] {
    QString spec = EvalValue(written);
    bool isObject = false;
    const KivPicture picture = LoadPictureSpec(spec, isObject);
    KivObject* sprite = qobject_cast<KivObject*>(t.Sprite.data());
    auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
    if (label && !picture.IsEmpty()) label->setPixmap(QPixmap::fromImage(picture.Image));
  });
}

void SetTurtlePosition(StatementRecord& rec) { TurtleSetPosition(rec.WoArg); }

// The canvas of a window is its client area; a picture box is its own. A
// name that names nothing keeps the canvas there was.
void SetTurtleCanvas(StatementRecord& rec) {
  QString name = rec.WoArg;
  qsizetype posOfNo = -1;
  KivObject* obj = FindObject(name, false, false, posOfNo);
  if (!obj) return;
  // the printer draws on a fresh document; the sprite stays on its window
  if (obj == Objects().PrinterObject) {
    PrintService::Instance().AbandonDocument();
    EventState().TurtleCanvas = PrinterPage::Instance();
    return;
  }
  KivWindow* window = obj->AsWindow();
  QWidget* canvas = window ? static_cast<QWidget*>(window->Canvas()) : obj->Widget();
  if (!canvas) return;
  EventState().TurtleCanvas = canvas;
  KivObject* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
  QWidget* w = sprite ? sprite->Widget() : nullptr;
  if (!w || w->parentWidget() == canvas) return;
  const bool shown = !w->isHidden();
  w->setParent(canvas);
  w->setVisible(shown);
}

KivObject* CanvasObject() {
  QWidget* canvas = EventState().TurtleCanvas.data();
  KivObject* obj = IsPrinterPage(canvas) ? Objects().PrinterObject.data() : ObjectOf(canvas);
  if (!obj) Fail(QStringLiteral("no canvas"));
  return obj;
}

// The drawing width and the font belong to the canvas's object, whose own
// settings read them back.
void SetPenWidth(StatementRecord& rec) { CanvasObject()->setProperty("DrawWidth", EvalNumber(rec.WoArg)); }

void ChangeCanvasFont(const std::function<void(QFont&)>& change) {
  KivObject* obj = CanvasObject();
  QFont font = obj->property("Font").value<QFont>();
  change(font);
  obj->setProperty("Font", font);
}
void SetTurtleFontSize(StatementRecord& rec) {
  const double size = EvalNumber(rec.WoArg);
  if (!(size > 0)) Fail(QStringLiteral("no font size"));
  ChangeCanvasFont([&](QFont& f) { f.setPointSizeF(size); });
}
void SetTurtleFontName(StatementRecord& rec) {
  const QString name = EvalValue(rec.WoArg);
  ChangeCanvasFont([&](QFont& f) { f.setFamily(name); });
}

void SetWindowBackColor(StatementRecord& rec) {
  KivWindow* window = KIV().CurrentWindow;
  if (!window) Fail(QStringLiteral("no window"));
  window->Facade()->setProperty("BackColor", ParseColor(rec.WoArg));
  PumpMessages();
}

// 1 writes progressive JPEG files, any other number plain ones; a text that
// is no number turns it on.
void SetJpegProgressive(StatementRecord& rec) {
  qint16 n = 0;
  PictureFiles().JpegProgressive = !EvaluatedInt16(rec.WoArg, n) || n == 1;
}

// A value out of 0..100 is kept and reported; a text that is no number
// changes nothing.
void SetJpegQuality(StatementRecord& rec) {
  PictureFileState& files = PictureFiles();
  qint16 n = 0;
  if (EvaluatedInt16(rec.WoArg, n)) files.JpegQuality = n;
  if (files.JpegQuality < 0 || files.JpegQuality > 100) RaiseError(8, IconInformation, rec.WoArg);
}

void SetInstrument(StatementRecord& rec) {
  qint16 n = 0;
  if (ToInt16(EvalNumber(rec.WoArg), n)) Media().MusicInstrument = n;
}
void SetTempo(StatementRecord& rec) {
  qint16 n = 0;
  if (ToInt16(EvalNumber(rec.WoArg), n)) Media().MusicTempo = n;
}

// The pointer over every window of the application, until the run ends.
void SetMouseCursor(StatementRecord& rec) {
  QString value = EvalValue(rec.WoArg);
  SetMousePointer(nullptr, ResolveMousePointer(value, nullptr));
}

void S(NameTable& t, SystemSettingHandler h, const QString& names) {
  RegisterCommand(t, reinterpret_cast<void*>(h), names, 0);
}

}  // namespace

void RegisterSystemSettings(NameTable& t) {
  t.clear();
  S(t, SetTurtleColor, QStringLiteral("色,いろ"));
  S(t, SetTurtleShape, QStringLiteral("形,かたち"));
  S(t, SetWindowBackColor, QStringLiteral("背景,はいけい"));
  S(t, SetAppTitle, QStringLiteral("タイトル"));
  S(t, SetTurtlePosition, QStringLiteral("位置,いち"));
  S(t, SetTurtleCanvas, QStringLiteral("場所,ばしょ"));
  S(t, SetTurtleDirection, QStringLiteral("向き,むき"));
  S(t, SetPenWidth, QStringLiteral("太さ,ふとさ"));
  S(t, SetErrorMode, QStringLiteral("エラー"));
  S(t, SetProgressHandler, QStringLiteral("処理状況"));
  S(t, SetMouseCursor, QStringLiteral("マウスカーソル"));
  S(t, SetWorkFolder, QStringLiteral("作業フォルダ"));
  S(t, SetInstrument, QStringLiteral("音色,ねいろ,おんしょく"));
  S(t, SetTempo, QStringLiteral("テンポ"));
  S(t, SetJpegProgressive, QStringLiteral("JPEGプログレッシブ"));
  S(t, SetJpegQuality, QStringLiteral("JPEG圧縮率"));
  S(t, SetStartupParameter, QStringLiteral("起動時設定"));
  S(t, SetSettingsFile, QStringLiteral("設定ファイル"));
  S(t, SetLocalVariables, QStringLiteral("ここだけの変数"));
  S(t, SetTurtleFontSize, QStringLiteral("文字サイズ"));
  S(t, SetTurtleFontName, QStringLiteral("書体"));
  S(t, SetPressedKey, QStringLiteral("押したキー"));
  S(t, SetPressedKeyCode, QStringLiteral("押したキー番号"));
}

}  // namespace kiv
