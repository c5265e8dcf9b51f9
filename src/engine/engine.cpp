// The engine object: start-up of a run, the reset before it and the clean-up after.
#include "engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdint>
#include <sys/resource.h>

#include "engine/arith.h"
#include "engine/caches.h"
#include "engine/commands.h"
#include "engine/errors.h"
#include "engine/functions.h"
#include "engine/helpers.h"
#include "engine/host.h"
#include "engine/keptcommand.h"
#include "engine/procedures.h"
#include "engine/program_files.h"
#include "engine/protection.h"
#include "engine/restext.h"
#include "engine/statements.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "platform/modules.h"
#include "platform/platformhost.h"
#include "platform/textfile.h"

namespace kiv {

namespace engine_detail {
KIVEngine* g_engine = nullptr;
uintptr_t g_stackBase = 0;
size_t g_stackBudget = 6u << 20;

KIVEngine& MakeEngine() {
  if (!g_engine) {
    static KIVEngine engine;  // made on first use; Initialize fills its tables
    g_engine = &engine;
    engine.Initialize();
  }
  return *g_engine;
}
}  // namespace engine_detail
using namespace engine_detail;

namespace {

// Each step on its own: a failing step is skipped, not the rest.
void RunHooks(const std::vector<RunHook>& hooks) {
  for (RunHook hook : hooks) SkipFailure(hook);
}

}  // namespace

KIVEngine::KIVEngine() {
  g_stackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  struct rlimit rl;
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    size_t limit = size_t(rl.rlim_cur);
    g_stackBudget = limit > (2u << 20) ? limit - (limit / 4) : limit / 2;
  } else {
    g_stackBudget = 64u << 20;
  }
  StartClock.start();
}

KIVEngine::~KIVEngine() {
  if (g_engine == this) g_engine = nullptr;
}

void NestGuard::TooDeep() {
  KIVEngine& e = KIV();
  {
    // reported once (the message itself may nest further), then the run stops
    static bool reporting = false;
    if (!e.StopFlag && !reporting) {
      reporting = true;
      RaiseError(999, IconStop, QStringLiteral("手順や計算の入れ子が深すぎるため、実行を止めました。"));
      reporting = false;
      e.StopFlag = true;
    }
    throw EngineFailure(QStringLiteral("nesting too deep"));
  }
}

void KIVEngine::Initialize() {
  EngineState = 1;
  InstallPlatformHost(PlatformHost{&PumpMessages});
  JoinSubsystems(*this);
  ArgSeparator = QString(QChar(3));
  StopLines = QVector<bool>(1, false);
}

void KIVEngine::RunFile(QString FileName, int Flag, bool bPreserve) {
  QString program;
  SkipFailure([&] {
    FileName = StripPairOf(FileName, u'"', u'"');
    if (ExtensionOf(FileNameOf(FileName)) == QStringLiteral("kvx")) {
      program = ReadCompiledProgram(FileName);
    } else {
      bool ok = false;
      program = ReadProgramText(FileName, &ok);
      ProgramPath = FileName;
    }
  });
  Run(program, Flag, ProgramPath, bPreserve);
}

void KIVEngine::Run(const QString& Program, int Flag, const QString& FileName, bool bPreserve) {
  (void)Flag;
  g_engine = this;
  // the stored protection setting is honoured during runs
  SkipFailure([&] { LoadProtectionSetting(); });
  PermissionCheckOff = false;
  if (!bPreserve) {
    SkipFailure([&] {
      if (!FileName.isEmpty()) {
        ProgramPath = FileName;
        QString folder = FolderOf(ToFsPath(FileName));
        if (!folder.isEmpty()) QDir::setCurrent(folder);
      }
    });
    ResetEngine();
    Context.Modules.clear();
    Context.Modules.push_back(ModuleRecord());
  }
  Context.Engine = this;
  QVector<StatementRecord> records;
  SkipFailure([&] {
    ModuleRecord m;
    m.Lines = PrepareProgram(Program);
    PrepareBlocks(m);
    if (Context.Modules.isEmpty()) Context.Modules.push_back(ModuleRecord());
    Context.Modules[0].Lines = m.Lines;
    Context.Modules[0].BlockDepth = m.BlockDepth;
    Context.Modules[0].BlockCounted = m.BlockCounted;
    RegisterProcedures(Context.Modules[0].Lines, 0);
    records = m.Lines;
  });
  PumpMessages();
  SkipFailure([&] { RunStatements(records); });
  if (bPreserve) {
    StopFlag = false;
  } else {
    RunHooks(Hooks.RunEnd);
    EndOfRun();
  }
  if (EngineState == 0) EngineState = 1;
  CommandLineText.clear();
}

void KIVEngine::ResetEngine() {
  // each step on its own: a failing step is skipped, not the rest of the reset
  SkipFailure([&] {
    AppTitle = QStringLiteral("Kivaro");
    QCoreApplication::setApplicationName(AppTitle);
  });
  ErrorMode = 0;
  LastErrorText.clear();
  LastErrorNumber = 0;
  ErrorLine = 0;
  ProgressOn = false;
  CallerLine = -1;
  SkipFailure([&] { InitHandleTexts(); });
  ConstantTable.reset();
  SkipFailure([&] { ResetArithmeticCaches(); });
  GlobalVariables.clear();
  ProcedureTable.clear();
  LocalVariables = nullptr;
  ProgramCounter = 0;
  CurrentModule = 0;
  RunHooks(Hooks.Reset);
  Random.seed(std::random_device{}());
  StopFlag = false;
  ExitProcedureFlag = ExitLoopFlag = ExitIfFlag = JumpFlag = false;
  EngineState = 0;
  ResultValue.clear();
}

void KIVEngine::EndOfRun() { RunHooks(Hooks.EndOfRun); }

void ReleaseEngineState() {
  if (!g_engine) return;
  RunHooks(g_engine->Hooks.Release);
}

// A text run as one statement is parsed once; the record keeps what its first
// execution found (the handler, the bound arguments) as a program line does,
// as long as the procedure table that the lookup consulted is unchanged.
namespace {

struct PreparedCommand {
  Shared<StatementRecord> rec;
  unsigned procedures = 0;
  bool found = false;  // the record holds what its lookup found: it runs as it is
};

struct CommandCache {
  QHash<QString, PreparedCommand> map;
  TextMemo<PreparedCommand> memo;  // records found and kept, by the address of their text
};

CommandCache& Commands() { return KIV_TEXT_CACHE(CommandCache); }

// RunComnd of a text its memo does not hold. Kept out of RunComnd's frame.
[[gnu::noinline]] void RunUnmemoized(KIVEngine& e, const QString& KIVComnd) {
  auto& cache = Commands();
  auto& prepared = cache.map;
  auto it = prepared.find(KIVComnd);
  if (it == prepared.end() || it->procedures != e.ProcedureTable.Version()) {
    if (prepared.size() > 20000) prepared.clear();
    it = prepared.insert(KIVComnd, PreparedCommand{MakeShared<StatementRecord>(ParseStatement(KIVComnd)),
                                                   e.ProcedureTable.Version(), false});
  }
  if (it->found) {
    Shared<StatementRecord> held = it->rec;  // the cache may change while it runs
    cache.memo.Put(KIVComnd, *it);
    ExecuteStatement(*held);
    return;
  }
  StatementRecord rec = *it->rec;
  ExecuteStatement(rec);
  // a command found in the command table, or a procedure found by name, is kept;
  // so is an assignment, whose record keeps the shape of its value and its target
  bool keep = (rec.Kind == CommandStatement && rec.Handler) || rec.Kind == ProcedureCallByLine ||
              rec.Kind == ProcedureCallByVerb || rec.Kind == VariableAssignment;
  if (keep && rec.Verb.indexOf(QStringLiteral("呼び出し元")) < 0) {
    auto again = prepared.find(KIVComnd);
    if (again != prepared.end() && again->procedures == e.ProcedureTable.Version())
      *again = PreparedCommand{MakeShared<StatementRecord>(rec), again->procedures, true};
  }
}

}  // namespace

void KIVEngine::RunComnd(const QString& KIVComnd) {
  auto& cache = Commands();
  if (PreparedCommand* hit = cache.memo.Find(KIVComnd); hit && hit->procedures == ProcedureTable.Version()) {
    Shared<StatementRecord> held = hit->rec;  // the cache may change while it runs
    ExecuteStatement(*held);
    return;
  }
  RunUnmemoized(*this, KIVComnd);
}

namespace {

// The first run, and a run after the procedure table changed: by text.
[[gnu::noinline]] void RunKeptAnew(KIVEngine& e, const QString& text, KeptCommand& kept) {
  e.RunComnd(text);
  const auto& prepared = Commands().map;
  if (auto it = prepared.constFind(text);
      it != prepared.constEnd() && it->found && it->procedures == e.ProcedureTable.Version())
    kept = KeptCommand{it->rec, it->procedures};
}

}  // namespace

void RunKeptComnd(const QString& text, KeptCommand& kept) {
  KIVEngine& e = KIV();
  if (!kept.rec || kept.procedures != e.ProcedureTable.Version()) [[unlikely]] {
    RunKeptAnew(e, text, kept);
    return;
  }
  Shared<StatementRecord> held = kept.rec;  // `kept` may change while it runs
  ExecuteStatement(*held);
}

void KIVEngine::DoStop() {
  StopFlag = true;
  EngineState = 0;
}

// Pausing again resumes; a pause records where the program stands for the host.
void KIVEngine::DoPause() {
  if (EngineState == 2) {
    EngineState = 0;
    return;
  }
  EngineState = 2;
  ErrorWord.clear();
  SkipFailure([&] {
    ErrorFile = CurrentFileName(ProgramCounter);  // also sets ErrorLine
    if (ErrorFile.isEmpty()) ErrorFile = FileNameOf(ProgramPath);
  });
  QString none;
  RaiseHostEvent(2, QStringLiteral("中断"), none);
  RunHooks(Hooks.Pause);
}

bool RaiseHostEvent(int kind, const QString& a, QString& b, double number, const QString& raw) {
  KIVEngine& e = KIV();
  if (!e.Host) return false;
  bool cancel = false;
  SkipFailure([&] {
    switch (kind) {
      case 0:
        e.Host->HostQuery(a, b);
        if (b == QStringLiteral("True")) b.clear();  // the host gave no answer
        break;
      case 1: e.Host->HostValueSet(a, b, number, raw, cancel); break;
      case 2: e.Host->HostNotify(a, b, cancel); break;
      default: break;
    }
  });
  return cancel;
}

}  // namespace kiv
