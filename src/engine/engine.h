// The one engine object KIV and the engine-wide run state.
#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core.h"
#include "engine/hooks.h"

class QObject;
class QWidget;

namespace kiv {

class HostEvents;  // the debugging host's side of the engine object
class KivWindow;   // a program window (window/kivwindow.h)

class KIVEngine {
 public:
  KIVEngine();
  ~KIVEngine();

  // --- starting programs
  void Initialize();
  void RunFile(QString FileName, int Flag, bool bPreserve);
  void Run(const QString& Program, int Flag, const QString& FileName, bool bPreserve);
  void RunComnd(const QString& KIVComnd);
  void DoStop();
  void DoPause();
  void ResetEngine();
  void EndOfRun();
  int GetStatus() const { return EngineState; }

  // --- what a debugging host and plug-ins ask of the engine (hostapi.cpp)
  // The line of the last error, or the line being executed when there is none (1-based).
  int GetErrLine() const;
  QString GetErrWord() const;
  // Any expression of the language, evaluated where the program is now.
  QString GetFunc(const QString& Text);
  // The name under which the program knows the object.
  QString GetObjName(QObject* ObhWnd);
  // 1: the global variables for a variable view; 3: a completion list; else "".
  QString GetForEditor(int Flag);
  // The service switch: a value (empty, text, number, Boolean or object) by the word Syurui.
  QVariant GetSetInfo(const QString& Syurui, const QString& Naiyou);
  // Hands the engine a window of the host's own (HostedMode while Ob is set).
  void SetObj(KivWindow* Ob);
  // RunMode 1 while a debugging host is attached; the host's events go to Host.
  void SetDebugObj(const HostEvents* Ob);
  void SetStopLine(const QVector<bool>& Stoplines);
  // A plug-in's error report; false (nothing shown) when ErrNum does not fit in 16 bits.
  bool ErrMessage(const QString& Msg, qint32 ErrNum, qint32 Icon, const QString& Prg);

  // --- name tables (filled once by Initialize)
  NameTable CommandTable;
  NameTable FunctionTable;
  NameTable SystemSettingTable;
  NameTable ProcedureTable;

  // --- program model and run state
  EngineContext Context;
  int RunMode = 0;           // 0 host-made, 1 debugging host, 2 program file, 3 packed executable
  int EngineState = 1;       // 0 running, 1 idle, 2 paused, 3 stopped after an error
  bool StopFlag = false;
  bool JumpFlag = false;
  bool ExitProcedureFlag = false;
  bool ExitLoopFlag = false;
  bool ExitIfFlag = false;
  int ProgramCounter = 0;
  int CurrentModule = 0;
  int CallerLine = -1;
  QString ProgramPath;
  QString CommandLineText;
  QString AppTitle = QStringLiteral("Kivaro");
  KivValue ResultValue;  // それ
  // The innermost statement being executed (none between statements).
  StatementRecord* CurrentStatement = nullptr;
  StatementRecord NoStatement;  // what CurrentStatementRecord() gives when none is
  StatementRecord& CurrentStatementRecord() { return CurrentStatement ? *CurrentStatement : NoStatement; }
  bool PermissionCheckOff = false;
  QString ArgSeparator = QString(QChar(3));
  QVector<bool> StopLines;
  QString MaterialFolder;
  QString SettingsFilePath;
  int LastProgressPercent = 0;

  // --- errors
  int ErrorMode = 0;
  QString ErrorProcedure;
  QString LastErrorText;
  int LastErrorNumber = 0;
  QString ErrorWord;
  int ErrorLine = 0;
  QString ErrorFile;
  QString SystemErrorText;   // "%d": the last system failure's description
  bool HostErrorMessages = false;

  // --- progress
  bool ProgressOn = false;
  QString ProgressProcedure;

  // --- variables
  NameTable GlobalVariables;
  Shared<NameTable> LocalVariables;  // the active procedure's locals, or none
  std::vector<Shared<NameTable>> FramePool;  // locals tables of finished calls, for reuse
  bool LocalScopeDeclared = false;       // ここだけの変数 inside the running procedure
  std::unique_ptr<NameTable> ConstantTable;  // only while EvalWithResNames evaluates

  std::mt19937 Random;
  QElapsedTimer StartClock;

  HostEvents* Host = nullptr;  // set by a debugging host
  SubsystemHooks Hooks;   // what the subsystems do at a run's reset and end, and where the loop falls back
  SubsystemSlots States;  // turtle, media, tray, dialogs, objects … (see engine/subsystems.h)
  std::unordered_map<const void*, Shared<void>> TextCaches;  // see engine/caches.h
  quint64 NextObjectId = 0;  // the last id given to a program object

  // --- the host's window and the switches set through the engine object
  QPointer<KivWindow> CurrentWindow;  // the window statements address by default
  bool HostedMode = false;           // the host gave a window of its own
  bool AlreadyRunningFlag = false;   // 起動中
  bool HostEventProcessing = false;  // イベント処理: kept for the host, read by nothing else

  // --- protection: switches 0 registry, 1 file writes, 2 processes and system,
  // 3 external code, 4 ask before every guarded operation
  std::array<bool, 5> PermissionFlags{};

  // --- the files extracted from a packed executable (no list: nothing was extracted)
  std::optional<QStringList> ExtractedFiles;
};

namespace engine_detail {
extern KIVEngine* g_engine;
// Where the C++ stack of the engine's thread began and how much of it nested
// evaluation may use: deeper nesting is refused with a message, never a crash.
extern uintptr_t g_stackBase;
extern size_t g_stackBudget;
KIVEngine& MakeEngine();
}  // namespace engine_detail

// The engine object of this process.
inline KIVEngine& KIV() {
  if (engine_detail::g_engine) [[likely]]
    return *engine_detail::g_engine;
  return engine_detail::MakeEngine();
}

// Frees what the last run leaves for the process's life (its windows and the
// objects without a control), for a process that ends through exit() and
// leaves nothing behind; the engine object itself goes with the process's
// static objects.
void ReleaseEngineState();

// RAII guard for the nesting bound: evaluation and calls deeper than the bound
// stop with a numbered message instead of overflowing the C++ stack. The bound
// is the stack the nesting has used, so nothing is counted.
class NestGuard {
 public:
  __attribute__((always_inline)) NestGuard() {
    using namespace engine_detail;
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // the stack grows downwards: a shallower frame than the one seen first moves the base
    if (here > g_stackBase) [[unlikely]]
      g_stackBase = here;
    if (size_t(g_stackBase - here) > g_stackBudget) [[unlikely]]
      TooDeep();
  }
  NestGuard(const NestGuard&) = delete;
  NestGuard& operator=(const NestGuard&) = delete;

 private:
  [[noreturn]] static void TooDeep();
};

}  // namespace kiv
