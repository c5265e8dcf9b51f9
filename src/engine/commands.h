// The engine's own commands and the waits of the statement loop.
#pragma once
#include "engine/core.h"

namespace kiv {

void RegisterSystemSettings(NameTable& table);

// Handlers of the language's own commands.
void CmdExit(StatementRecord& rec);
void CmdRepeat(StatementRecord& rec);
void CmdWait(StatementRecord& rec);
void CmdJump(StatementRecord& rec);
void CmdRunText(StatementRecord& rec);
void CmdRun(StatementRecord& rec);
void CmdReference(StatementRecord& rec);
void CmdReport(StatementRecord& rec);
void CmdBranch(StatementRecord& rec);
void CmdClear(StatementRecord& rec);
// Commands whose subsystem is not part of this engine yet: message 1 with the verb.
void CmdNotAvailable(StatementRecord& rec);

void RunIfStatement(StatementRecord& rec, EngineContext& ctx, ModuleRecord& module);
void NotifyProgress(qint64 done, qint64 total);
// Lets waiting window messages be processed once.
void PumpMessages();
// The same for a loop's pass: at most once per short time slice. After the
// first pass the clock is read only every 64th pass.
void PumpMessagesOnSlice();
namespace engine_detail {
inline int g_passesToClock = 0;  // the first pass reads the clock
inline bool g_slicesStarted = false;
}  // namespace engine_detail
inline void PumpMessagesInLoop() {
  if (--engine_detail::g_passesToClock > 0) [[likely]]
    return;
  engine_detail::g_passesToClock = 64;
  PumpMessagesOnSlice();
}

}  // namespace kiv
