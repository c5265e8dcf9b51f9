// The statement loop and the dispatch of one statement.
#include <QCoreApplication>
#include <QThread>
#include <QElapsedTimer>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/host.h"
#include "engine/procedures.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

namespace {

[[gnu::always_inline]] inline ModuleRecord& RunningModule(KIVEngine& e) {
  if (e.CurrentModule < 0 || e.CurrentModule >= e.Context.Modules.size()) [[unlikely]]
    Fail();
  return e.Context.Modules[e.CurrentModule];
}

}  // namespace

ModuleRecord& CurrentModuleRecord() { return RunningModule(KIV()); }

void RunStatements(QVector<StatementRecord>& records) {
  KIVEngine& e = KIV();
  const int last = int(records.size()) - 1;
  bool skipping = false;
  for (int i = 0; i <= last;) {
    e.ProgramCounter = i;
    StatementRecord& rec = records[i];
    const int kind = rec.Kind;
    if (kind == ProcedureHead) skipping = true;
    if (!skipping) ExecuteStatement(rec);
    // 抜ける outside any procedure has nothing to leave: its flag must not make
    // the next procedure call return at once
    if (e.CallerLine == -1) e.ExitProcedureFlag = false;
    if (kind == ProcedureEnd) skipping = false;
    i = e.ProgramCounter + 1;
    if (e.StopFlag) break;
  }
}

namespace {

// The owner of 「ＡのＢ」 (the host, a plug-in object) when one runs it; true when handled.
bool TryObjectCommand(KIVEngine& e, StatementRecord& rec) {
  ObjectCommandText text;
  int p = int(InStrOutside(rec.Verb, u"の", 1));
  if (p > 0) {
    text.head = rec.Verb.left(p - 1);
    text.part = rec.Verb.mid(p);
  } else {
    p = int(rec.LineText.indexOf(u'の', 1)) + 1;
    if (p > 0) {
      text.head = rec.LineText.left(p - 1);
      text.arg = rec.WoArg.mid(p);
      text.taken = true;
    } else {
      text.head = rec.WoArg;
    }
  }
  if (text.head.isEmpty()) return false;
  for (ObjectCommandHook hook : e.Hooks.ObjectCommands) {
    const Fallback taken = hook(rec, text);
    if (taken != Fallback::NotMine) return taken == Fallback::Handled;
  }
  return false;
}

const xxCmdData* FindContainedCommand(const QString& verb) {
  const NameTable& t = KIV().CommandTable;
  for (int i = 0; i < t.size(); ++i) {
    const xxCmdData& c = t.at(i);
    if (verb.contains(c.Name)) return &c;
  }
  return nullptr;
}

// A line the command table does not know as it stands: a procedure by the
// line or its verb, a procedure named inside the verb; true when one ran.
bool RunAsProcedure(KIVEngine& e, StatementRecord& rec) {
  QString scratch;
  e.ResultValue.clear();
  if (CallProcedure(rec.LineText, scratch, true, rec)) {
    rec.Kind = ProcedureCallByLine;
    return true;
  }
  if (CallProcedure(rec.Verb, scratch, true, rec)) {
    rec.Kind = ProcedureCallByVerb;
    return true;
  }
  const NameTable& procs = e.ProcedureTable;
  for (int i = 0; i < procs.size(); ++i) {
    QString name = procs.at(i).Name;
    if (name.startsWith(u'!')) name.remove(0, 1);
    if (!name.isEmpty() && InStrOutside(rec.Verb, name, 0) > 0) {
      CallProcedure(name, scratch, true, rec);
      return true;
    }
  }
  e.ResultValue.clear();
  return false;
}

// The first execution of a command line finds what runs it: a plug-in object
// or the host, the command table, a procedure. False when the line has been
// dealt with already (run, or reported).
[[gnu::noinline]] bool FindHandler(KIVEngine& e, StatementRecord& rec) {
  if (TryObjectCommand(e, rec)) return false;
  const xxCmdData* entry = e.CommandTable.Find(rec.Verb);
  if (!entry && rec.Verb.isEmpty()) {
    // 「右へ」 alone binds its particle away: the whole line is the command
    const QString line = Trim(rec.LineText);
    if ((entry = e.CommandTable.Find(line))) {
      rec.Verb = line;
      rec.WoArg.clear();
      rec.HeArg.clear();
    }
  }
  if (!entry) {
    if (RunAsProcedure(e, rec)) return false;
    entry = FindContainedCommand(rec.Verb);
    if (!entry)
      for (VerbHook hook : e.Hooks.LastVerbs)
        if (hook(rec)) return false;
  }
  if (!entry) {
    if (rec.Verb != QStringLiteral("\r")) RaiseError(1, IconInformation, rec.Verb.isEmpty() ? rec.LineText : rec.Verb);
    return false;
  }
  rec.Handler = reinterpret_cast<CommandHandler>(entry->FuncPnt);
  BindParticleArgs(rec, entry->JoshiList);
  return true;
}

[[gnu::always_inline]] inline void RunCommand(KIVEngine& e, StatementRecord& rec) {
  if (!rec.Handler) [[unlikely]]
    if (!FindHandler(e, rec)) return;
  rec.Handler(rec);
}

[[gnu::noinline]] void RunJoined(const QString& line) {
  KIVEngine& e = KIV();
  QString text = line;
  for (;;) {
    int p = int(InStrRevOutside(text, u"。", -1));
    if (p == 0) {
      e.RunComnd(text);
      return;
    }
    QString before = text.left(p - 1);
    if (before.contains(QStringLiteral("なら"))) return;
    e.RunComnd(before);
    text = text.mid(p);
    if (e.StopFlag || e.ExitProcedureFlag) return;
  }
}

// While a record runs it is the engine's current statement, and the record
// that was current before is again when it ends, however it ends; so is the
// record's mark of an execution under way (one this one ran within goes on).
class Executing {
 public:
  Executing(KIVEngine& e, StatementRecord& rec)
      : e_(e), rec_(rec), outer_(e.CurrentStatement), wasRunning_(rec.Running.on) {
    e.CurrentStatement = &rec;
    rec.Running.on = true;
  }
  ~Executing() {
    rec_.Running.on = wasRunning_;
    e_.CurrentStatement = outer_;
  }
  Executing(const Executing&) = delete;
  Executing& operator=(const Executing&) = delete;

 private:
  KIVEngine& e_;
  StatementRecord& rec_;
  StatementRecord* outer_;
  bool wasRunning_;
};

// The statement kinds below are run out of RunRecord's frame, which every
// statement passes.
[[gnu::noinline]] void RunMemberAssignment(StatementRecord& rec) {
  const ObjectQuestions& objects = KIV().Hooks.Objects;
  bool notASetting = true;
  QString ref = rec.Verb, args;
  objects.GetSetting(ref, args, notASetting, true);
  if (notASetting) {
    QString v = EvalValue(rec.WoArg);
    SetVariable(rec.Verb, v);
  } else {
    objects.SetSetting(rec.Verb, rec.WoArg);
  }
}

[[gnu::noinline]] void RunProcedureCall(const QString& name, StatementRecord& rec) {
  QString scratch;
  CallProcedure(name, scratch, true, rec);
}

void RunRecord(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (*e.Hooks.PollDue) [[unlikely]]
    SkipFailure(e.Hooks.Poll);
  Executing current(e, rec);
  SkipFailure([&] {
    NestGuard guard;
    switch (rec.Kind) {
      case CommandStatement:
        RunCommand(e, rec);
        break;
      case VariableAssignment:
        RunAssignment(rec);
        break;
      case SettingAssignment:
        if (rec.SettingHandler) rec.SettingHandler(rec);
        break;
      case MemberAssignment:
        RunMemberAssignment(rec);
        break;
      case IfStatement:
        RunIfStatement(rec, e.Context, RunningModule(e));
        break;
      case JoinedStatements:
        RunJoined(rec.LineText);
        break;
      case ProcedureCallByLine:
        RunProcedureCall(rec.LineText, rec);
        break;
      case ProcedureCallByVerb:
        RunProcedureCall(rec.Verb, rec);
        break;
      default:
        break;
    }
  });
}

// A line run again while it is executing (an event procedure run while its
// command waits) runs on a copy of its record: the interrupted execution keeps
// its texts and binding, and the line learns what the copy found.
[[gnu::noinline]] void RunNested(StatementRecord& line) {
  line.Forms();  // made now, so that the copy shares them
  StatementRecord run = line;
  RunRecord(run);
  line.LearnFrom(run);
}

// A command that leaves its record's texts as bound lets an execution of its
// line begun within another share the line's record.
inline bool SharesRecord(const StatementRecord& rec) {
  return rec.Kind == CommandStatement && rec.Handler && rec.Handler == rec.Forms().Bound().KeepsTextsFor;
}

}  // namespace

// The first execution of a line runs in the line's own record, so what it
// learns and binds stays there for the next one without a copy.
void ExecuteStatement(StatementRecord& rec) {
  if (rec.LineText.isEmpty()) return;
  if (rec.Running.on && !SharesRecord(rec)) [[unlikely]] {
    RunNested(rec);
    return;
  }
  RunRecord(rec);
}

void PumpMessages() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents();
  // without exec() nothing frees deleteLater() objects: that happens here, outside any nested loop
  if (QThread::currentThread()->loopLevel() == 0 && *KIV().Hooks.EventDepth == 0)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Loops pump before every pass; the queue is only looked at once per time
// slice, so a tight loop does not spend its time in the event dispatcher.
// A slice lasts at least three times its last pump: a pump that lays out or
// paints much (thousands of controls, a long list) then takes at most a third
// of the loop's time, however large the windows grow.
void PumpMessagesOnSlice() {
  static QElapsedTimer slice;
  static qint64 sliceMs = 5;
  if (engine_detail::g_slicesStarted && slice.elapsed() < sliceMs) return;
  engine_detail::g_slicesStarted = true;
  slice.start();
  PumpMessages();
  sliceMs = qMax<qint64>(5, 3 * slice.elapsed());
}

}  // namespace kiv
