// Commands that reach outside the program: other programs, the desktop's
// opening of documents, other windows, the session and the machine's power,
// and the inter-program channel.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdLaunch(StatementRecord& rec, EngineContext& ctx);
void CmdLaunchAndWait(StatementRecord& rec, EngineContext& ctx);
void CmdOpen(StatementRecord& rec, EngineContext& ctx);
void CmdEnd(StatementRecord& rec, EngineContext& ctx);
void CmdReboot(StatementRecord& rec, EngineContext& ctx);
void CmdStandby(StatementRecord& rec, EngineContext& ctx);
void CmdHibernate(StatementRecord& rec, EngineContext& ctx);
void CmdLogoff(StatementRecord& rec, EngineContext& ctx);
void CmdForceShutdown(StatementRecord& rec, EngineContext& ctx);
void CmdActivate(StatementRecord& rec, EngineContext& ctx);

// 開始 and 送信 of the inter-program channel.
void CmdStart(StatementRecord& rec, EngineContext& ctx);
void CmdSend(StatementRecord& rec, EngineContext& ctx);

// Logs off, shuts down, restarts or changes the power state: code 9 power
// off, 2 restart, 22 suspend, 50 hibernate, 0 log off, 13 forced power off.
void ExitWindowsAs(int code);

}  // namespace kiv
