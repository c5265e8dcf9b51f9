// The engine object as a debugging host and plug-ins see it: state, error
// position, evaluation, editor lists and the service switch GetSetInfo.
#include <cmath>

#include "engine/argsplit.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/host.h"
#include "engine/hostapi.h"
#include "engine/listtext.h"
#include "engine/procedures.h"
#include "engine/statements.h"
#include "engine/textkit.h"

#ifndef KIVARO_REVISION
// Used when the build defines no revision; the version text then reads 1.64.0.
#define KIVARO_REVISION 0
#endif

namespace kiv {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
const QChar kTab = u'\t';
const QChar kChr1 = QChar(1);
}  // namespace

QString EngineVersionText() { return QStringLiteral("1.64.") + QString::number(KIVARO_REVISION); }

// The two words are tried first in any letter case, then a number, of which only 0 is false ("-1"
// is true). Other text fails back to the caller, so an assignment waiting for the result leaves
// its flag unchanged.
bool ReadBooleanText(const QString& text) {
  const QString t = Trim(text);
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  double v = 0;
  if (!ParseNumeric(t, v)) Fail(QStringLiteral("not a Boolean"));
  return v != 0;
}

// ------------------------------------------------------------------ state and errors

int KIVEngine::GetErrLine() const { return ErrorLine != 0 ? ErrorLine : ProgramCounter + 1; }

QString KIVEngine::GetErrWord() const { return ErrorWord; }

// Evaluates a copy, so the host's text is not rewritten. A failure inside gives the empty text
// instead of reaching the host.
QString KIVEngine::GetFunc(const QString& Text) {
  QString value;
  SkipFailure([&] { value = EvalValue(Text); });
  return value;
}

// The pointer is only tested here, not stored; it decides the run mode alone.
void KIVEngine::SetDebugObj(const HostEvents* Ob) { RunMode = Ob ? 1 : 0; }

void KIVEngine::SetStopLine(const QVector<bool>& Stoplines) { StopLines = Stoplines; }

bool KIVEngine::ErrMessage(const QString& Msg, qint32 ErrNum, qint32 Icon, const QString& Prg) {
  // Numbers outside the signed 16-bit range are refused with false. With a message text the number
  // is still recorded first: 40000 ends up in LastErrorNumber although nothing is raised.
  const bool fits = ErrNum >= -32768 && ErrNum <= 32767;
  if (!Msg.isEmpty()) {
    LastErrorNumber = ErrNum;
    if (!fits) return false;
    RaiseErrorText(Msg, ErrNum, Icon, Prg, Prg, -1);
  } else {
    if (!fits) return false;
    RaiseError(ErrNum, Icon, Prg, Prg, -1);
  }
  return true;
}

// ------------------------------------------------------------------ editor lists

QString KIVEngine::GetForEditor(int Flag) {
  // Flag 1 gives names with values, flag 3 names with their scope; other flags give the empty
  // text.
  QString out;
  if (Flag == 1) {
    GlobalVariables.ForEach([&](const xxCmdData& v) {
      out += QStringLiteral("◆") + v.Name + kCRLF + v.Text() + kCRLF;
    });
    // When escaping fails, out keeps the unescaped list.
    SkipFailure([&] { out = EscapeListItem(out, true); });
    return out;
  }
  if (Flag != 3) return out;  // 2: a list the engine never fills
  QStringList lines;
  // Locals and file variables are gathered under separate guards, so a failure in one leaves the
  // lines collected so far and the other group intact.
  SkipFailure([&] {
    if (LocalVariables)
      LocalVariables->ForEach([&](const xxCmdData& v) { lines << v.Name + kTab + QStringLiteral("手順内のみ"); });
  });
  SkipFailure([&] {
    for (const ModuleRecord& m : Context.Modules) {
      if (!m.FileVariables) continue;
      const QString where = QStringLiteral("ファイル内のみ ") + FileNameOf(m.SourceName);
      m.FileVariables->ForEach([&](const xxCmdData& v) { lines << v.Name + kTab + where; });
    }
  });
  GlobalVariables.ForEach([&](const xxCmdData& v) { lines << v.Name; });
  // Joining puts a line break before this empty entry, so a list with variables ends in CR LF and
  // one without is empty.
  lines << QString();  // the global list closes with an empty entry
  return lines.join(kCRLF);
}

// ------------------------------------------------------------------ the service switch

namespace {

// The statement at ProgramCounter in the current module; fails when there is none.
StatementRecord& StatementAtCounter(KIVEngine& e) {
  // The result refers into the module's own lines and is valid only until these are replaced, as
  // InfoProgram does.
  ModuleRecord& m = CurrentModuleRecord();
  if (e.ProgramCounter < 0 || e.ProgramCounter >= m.Lines.size()) Fail(QStringLiteral("no statement"));
  return m.Lines[e.ProgramCounter];
}

using InfoHandler = QVariant (*)(KIVEngine& e, const QString& naiyou, StatementRecord& copy);

QVariant InfoVariable(KIVEngine&, const QString& naiyou, StatementRecord&) { return EvalValue(naiyou); }

// The procedure runs with an empty argument text. Its work is its effect; the host gets an empty
// variant back.
QVariant InfoProcedure(KIVEngine&, const QString& naiyou, StatementRecord& copy) {
  QString args;
  CallProcedure(naiyou, args, true, copy);
  return QVariant();
}

QVariant InfoObjectSetting(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  QString ref = naiyou, args;
  bool notASetting = true;
  return e.Hooks.Objects.GetSetting(ref, args, notASetting, false);
}

QVariant InfoObject(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  QString text = naiyou;
  qsizetype pos = -1;
  // Typed as QObject*, so an object that is not found arrives as a null pointer inside a valid
  // variant.
  return QVariant::fromValue<QObject*>(e.Hooks.Objects.Find(text, false, false, pos));
}

QVariant InfoError(KIVEngine&, const QString& naiyou, StatementRecord&) {
  QString text = naiyou;
  // The replacement is a backslash and the letter n, two characters, not a real line break.
  text.replace(QStringLiteral("{ch}"), QStringLiteral("\\n"));
  RaiseErrorText(text, 699, IconExclamation, QString(), QString(), -1);
  return QVariant();
}

QVariant InfoColour(KIVEngine&, const QString& naiyou, StatementRecord&) { return ParseColor(naiyou); }

QVariant InfoColourText(KIVEngine&, const QString& naiyou, StatementRecord&) {
  qint32 colour = 0;
  // A number that does not fit 32 bits fails here, and GetSetInfo then returns an empty variant.
  if (!ToInt32(ToNumber(naiyou), colour)) FailOverflow();
  return ColorToHex(colour);
}

// Expects the argument text, a tab, then the particles separated by commas. A temporary entry
// stands in for a registered command: "を,に" gives it two particles and a count of 2. Without a tab
// nothing is bound and the variant is empty.
QVariant InfoBindArguments(KIVEngine&, const QString& naiyou, StatementRecord&) {
  const int tab = int(naiyou.indexOf(kTab));
  if (tab < 0) return QVariant();
  QString argText = naiyou.left(tab);
  xxCmdData entry;
  entry.SetJoshi(naiyou.mid(tab + 1).split(u','));
  entry.Flags = int(entry.JoshiList.size());
  return BindUserArgs(argText, entry).join(kChr1);
}

// Empty when the counter stood on no statement, because the copy is then a default record.
QVariant InfoVerb(KIVEngine&, const QString&, StatementRecord& copy) { return copy.Verb; }

QVariant InfoParticleArgs(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  // Works on the live statement instead of the copy, so it fails when the counter stands on none.
  // The particles come in separated by tabs and the arguments go out the same way.
  return BindParticleArgs(StatementAtCounter(e), naiyou.split(kTab)).join(kTab);
}

QVariant InfoObjectArgument(KIVEngine&, const QString&, StatementRecord& copy) {
  // The position counts from 1, so mid(p) begins just after the 「の」: in 「ＡのＢ」 it is 2 and leaves
  // Ｂ. Without one the whole argument is used.
  const qsizetype p = InStrOutside(copy.WoArg, u"の", 1);
  const QString rest = p > 0 ? copy.WoArg.mid(p) : copy.WoArg;
  return rest + kTab + copy.Verb;
}

QVariant InfoSplit(KIVEngine&, const QString& naiyou, StatementRecord&) {
  return SplitTopLevel(naiyou, u"の", false).join(kTab);
}

QVariant InfoCommaItems(KIVEngine&, const QString& naiyou, StatementRecord&) {
  // The joined items are escaped together as a single list item, unlike those of InfoListItems,
  // which go out as they are.
  return EscapeListItem(SplitArgsToArray(naiyou, true).join(kChr1), true);
}

QVariant InfoListItems(KIVEngine&, const QString& naiyou, StatementRecord&) {
  QString list = naiyou;
  return ListToArray(list).join(kChr1);
}

QVariant InfoCommandLine(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  e.CommandLineText = naiyou;
  return QVariant();
}

// Replaces the main program's lines; nothing runs and the procedure table is
// not emptied, so procedures of the new text replace those of the same name.
QVariant InfoProgram(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  // Parsing comes before any change, so a text that fails here leaves the old program in place.
  // Blocks and procedures are worked out afterwards because both read the new lines; the 0 is the
  // main program's module index.
  QVector<StatementRecord> lines = PrepareProgram(naiyou);
  if (e.Context.Modules.isEmpty()) e.Context.Modules.push_back(ModuleRecord());
  ModuleRecord& main = e.Context.Modules[0];
  main.Lines = lines;
  PrepareBlocks(main);
  RegisterProcedures(main.Lines, 0);
  return QVariant();
}

QVariant InfoStopState(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  e.StopFlag = ReadBooleanText(naiyou);
  return QVariant();
}

QVariant InfoEventProcessing(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  double v = 0;
  // Goes straight to ParseNumeric, without the True and False words that ReadBooleanText accepts.
  // The flag keeps its value when this fails.
  if (!ParseNumeric(Trim(naiyou), v)) Fail(QStringLiteral("not a number"));
  e.HostEventProcessing = v != 0;
  return QVariant();
}

QVariant InfoProgressOn(KIVEngine& e, const QString&, StatementRecord&) {
  // The host receives a 16-bit 1 or 0, not a Boolean.
  return QVariant::fromValue<qint16>(e.ProgressOn ? 1 : 0);
}

QVariant InfoNotifyProgress(KIVEngine&, const QString& naiyou, StatementRecord&) {
  // "3,10" reports 3 done of 10. The split is at the first comma, and both halves must fit 32 bits
  // before anything is notified.
  const int comma = int(naiyou.indexOf(u','));
  if (comma < 0) Fail(QStringLiteral("no total"));
  qint32 done = 0, total = 0;
  if (!ToInt32(ToNumber(naiyou.left(comma)), done) || !ToInt32(ToNumber(naiyou.mid(comma + 1)), total))
    FailOverflow();
  NotifyProgress(done, total);
  return QVariant();
}

QVariant InfoVersion(KIVEngine&, const QString&, StatementRecord&) { return EngineVersionText(); }

QVariant InfoAlreadyRunning(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  e.AlreadyRunningFlag = ReadBooleanText(naiyou);
  return QVariant();
}

QVariant InfoHostErrorMessages(KIVEngine& e, const QString& naiyou, StatementRecord&) {
  e.HostErrorMessages = ReadBooleanText(naiyou);
  return QVariant();
}

struct InfoRow {
  const char16_t* word;
  InfoHandler handler;
};

// Compared exactly, in this order.
const InfoRow kInfoRows[] = {
    {u"変数", InfoVariable},
    {u"手順", InfoProcedure},
    {u"オブジェクトの設定", InfoObjectSetting},
    {u"オブジェクト", InfoObject},
    {u"エラー", InfoError},
    {u"色", InfoColour},
    {u"色変換", InfoColourText},
    {u"命令解析", InfoBindArguments},
    {u"動詞", InfoVerb},
    {u"引数", InfoParticleArgs},
    {u"引数２", InfoObjectArgument},
    {u"分割", InfoSplit},
    {u"カンマ", InfoCommaItems},
    {u"配列", InfoListItems},
    {u"コマンドライン", InfoCommandLine},
    {u"プログラム", InfoProgram},
    {u"状態", InfoStopState},
    {u"イベント処理", InfoEventProcessing},
    {u"処理状況", InfoProgressOn},
    {u"処理状況通知", InfoNotifyProgress},
    {u"バージョン", InfoVersion},
    {u"起動中", InfoAlreadyRunning},
    {u"高度エラーメッセージ", InfoHostErrorMessages},
};

}  // namespace

// Finds the handler by its word and returns what it gives. Failures do not reach the host: an
// unknown word and a failed handler both yield an empty variant, except for 色, which starts from
// 0.
QVariant KIVEngine::GetSetInfo(const QString& Syurui, const QString& Naiyou) {
  // Handlers get a copy because some of them run procedures or replace the program, which could
  // pull the statement away under them. If there is no statement, the copy stays a default record
  // and requests that need none still work.
  StatementRecord copy;
  SkipFailure([&] { copy = StatementAtCounter(*this); });
  for (const InfoRow& row : kInfoRows) {
    if (Syurui != QStringView(row.word)) continue;
    QVariant result;
    // 色 gives 0 when its step fails
    if (row.handler == InfoColour) result = qint32(0);
    // A failing handler never reaches the assignment, so result keeps its starting value.
    SkipFailure([&] { result = row.handler(*this, Naiyou, copy); });
    return result;
  }
  return QVariant();
}

Fallback RunCallerCommand(StatementRecord& rec, ObjectCommandText& text) {
  if (text.head != QStringLiteral("呼び出し元")) return Fallback::NotMine;
  // The verb is changed in the record itself, so a declined line reaches the command table under
  // the new verb.
  if (!text.part.isEmpty()) rec.Verb = text.part;
  // Falls back to the record's own 「を」 argument when the line supplied none after the 「の」.
  if (!text.taken || text.arg.isEmpty()) text.arg = rec.WoArg;
  // The event takes its second text by reference; the copy keeps the host's answer out of
  // text.arg.
  QString said = text.arg;
  bool cancel = RaiseHostEvent(2, rec.Verb, said);
  // With no host the line counts as done and does not go on to the command table.
  if (!KIV().Host) return Fallback::Handled;
  return cancel ? Fallback::Declined : Fallback::Handled;
}

}  // namespace kiv
