// The system settings written 「XはY」. Each handler reads the right side as
// written (WoArg) and evaluates it itself where it needs a value.
#include <QCoreApplication>
#include <QDir>

#include "commands/turtlesettings.h"
#include "engine/colors.h"
#include "functions/system.h"
#include "media/media.h"
#include "media/pictures.h"
#include "objects/keynames.h"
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
