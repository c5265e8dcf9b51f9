// Run control: waiting (待て), running more program text (実行, 参照,
// 日本語処理), 報告 and progress notifications.
#include <QElapsedTimer>
#include <QThread>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/host.h"
#include "engine/procedures.h"
#include "engine/program_files.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "platform/textfile.h"

namespace kiv {

void CmdWait(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (rec.WoArg.isEmpty()) {
    RaiseError(36, IconInformation);
    return;
  }
  QString v = EvalValue(rec.WoArg);
  double seconds = 0;
  // Text that is no number ends the command without waiting or a message.
  if (!ParseNumeric(v, seconds)) return;
  QElapsedTimer timer;
  timer.start();
  const double deadline = seconds * 1000.0;
  // A time of zero or less never enters the loop. 1.5 gives a deadline of 1500 ms; each pass
  // handles pending events, so the windows stay alive and a stop set meanwhile ends the wait
  // early. The sleep keeps the loop from using a whole processor, at the cost of overrunning by
  // about one pass.
  while (double(timer.elapsed()) < deadline && !e.StopFlag) {
    PumpMessages();
    QThread::msleep(10);
  }
}

namespace {

// The text of a program file named by 実行 or 参照; message 201 when unreadable.
QString ReadProgramFile(const QString& name) {
  if (ExtensionOf(FileNameOf(name)) == QStringLiteral("kvx")) return ReadCompiledProgram(name);
  bool ok = false;
  QString text = ReadProgramText(name, &ok);
  if (!ok) RaiseError(201, IconStop, name);
  return text;
}

}  // namespace

void CmdRun(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString name = EvalValue(rec.WoArg);
  if (name.isEmpty()) {
    RaiseError(40, IconStop, QStringLiteral("ファイル名"));
    return;
  }
  // Only the file name part is searched for a dot, so one in a folder name does not count: "calc"
  // becomes "calc.kiv".
  if (!FileNameOf(name).contains(u'.')) name += QStringLiteral(".kiv");
  QString program = ReadProgramFile(name);
  // everything of the outer program that the inner run replaces is kept here
  const int savedPC = e.ProgramCounter, savedModule = e.CurrentModule;
  const ModuleRecord savedMain = e.Context.Modules.isEmpty() ? ModuleRecord() : e.Context.Modules[0];
  NameTable savedProcedures;
  savedProcedures.CopyFrom(e.ProcedureTable);
  const int savedState = e.EngineState;
  const QString savedCommandLine = e.CommandLineText;
  e.Run(program, 0, name, true);
  // Read before the state is put back below, which would hide how the inner run ended.
  const bool stopRequested = e.StopFlag || e.EngineState == 3;
  // The inner run may leave no modules, and the assignment to entry 0 needs one.
  if (e.Context.Modules.isEmpty()) e.Context.Modules.push_back(ModuleRecord());
  e.Context.Modules[0] = savedMain;
  PrepareBlocks(e.Context.Modules[0]);
  e.ProcedureTable.CopyFrom(savedProcedures);
  // State 3 outlasts the restore and sets StopFlag at the end, so the outer RunStatements leaves
  // its loop too; any other state returns to the saved one.
  e.EngineState = e.EngineState == 3 ? 3 : savedState;
  e.CommandLineText = savedCommandLine;
  e.ProgramCounter = savedPC;
  e.CurrentModule = savedModule;
  if (stopRequested && e.EngineState == 3) e.StopFlag = true;
}

void CmdReference(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString name = EvalValue(rec.WoArg);
  QString program = ReadProgramFile(name);
  QVector<StatementRecord> lines = PrepareProgram(program);
  int index = AppendModule(e.Context, lines);
  e.Context.Modules[index].SourceName = FileNameOf(name);
  PrepareBlocks(e.Context.Modules[index]);
  // Procedures are registered under this module's index, so unlike in CmdRunText the module stays
  // in the list after its lines have run.
  RegisterProcedures(e.Context.Modules[index].Lines, index);
  const int savedPC = e.ProgramCounter, savedModule = e.CurrentModule;
  // RunRecord looks up the running module through this index, so it must point at the new lines
  // before they start.
  e.CurrentModule = index;
  // A failure inside ends here, so the restore below is always reached. It matters because
  // RunStatements overwrites ProgramCounter, and the outer loop takes its next line from it.
  SkipFailure([&] { RunStatements(e.Context.Modules[index].Lines); });
  e.ProgramCounter = savedPC;
  e.CurrentModule = savedModule;
}

// Runs the evaluated text like CmdReference runs a file, but registers no procedures from it.
void CmdRunText(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString text = EvalValue(rec.WoArg);
  // the text runs in a module of its own, so its block forms address its own lines
  QVector<StatementRecord> lines = PrepareProgram(text);
  int index = AppendModule(e.Context, lines);
  PrepareBlocks(e.Context.Modules[index]);
  const int savedPC = e.ProgramCounter, savedModule = e.CurrentModule;
  e.CurrentModule = index;
  SkipFailure([&] { RunStatements(e.Context.Modules[index].Lines); });
  e.ProgramCounter = savedPC;
  e.CurrentModule = savedModule;
  // the temporary module goes again unless something was appended after it
  if (index == e.Context.Modules.size() - 1) e.Context.Modules.removeLast();
}

void CmdReport(StatementRecord& rec) {
  KIVEngine& e = KIV();
  // In other modes the argument is not even evaluated, so whatever its expression would do does
  // not happen.
  if (e.RunMode != 1) return;
  QString text = EvalValue(rec.WoArg);
  RaiseHostEvent(2, QStringLiteral("報告"), text);
}

void NotifyProgress(qint64 done, qint64 total) {
  KIVEngine& e = KIV();
  if (total == 0) return;
  // Cut down, not rounded: 2 of 3 gives 66. Calls that stay within one percent return below, so
  // the progress procedure runs only when the number changes.
  int percent = int(double(done) / double(total) * 100.0);
  if (percent == e.LastProgressPercent) return;
  // Stored before the call, so a notification of the same percent from within the procedure
  // returns at once.
  e.LastProgressPercent = percent;
  // For 2 of 3 the procedure receives "66,2,3".
  QString args = QString::number(percent) + u',' + QString::number(done) + u',' + QString::number(total);
  CallProcedure(e.ProgressProcedure, args, false, e.CurrentStatementRecord());
}

}  // namespace kiv
