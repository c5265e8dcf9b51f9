// Commands that reach outside the program: other programs, the desktop's
// opening of documents, other windows, the session and the machine's power,
// and the inter-program channel.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdLaunch(StatementRecord& rec);
void CmdLaunchAndWait(StatementRecord& rec);
void CmdOpen(StatementRecord& rec);
void CmdEnd(StatementRecord& rec);
void CmdReboot(StatementRecord& rec);
void CmdStandby(StatementRecord& rec);
void CmdHibernate(StatementRecord& rec);
void CmdLogoff(StatementRecord& rec);
void CmdForceShutdown(StatementRecord& rec);
void CmdActivate(StatementRecord& rec);

// 開始 and 送信 of the inter-program channel.
void CmdStart(StatementRecord& rec);
void CmdSend(StatementRecord& rec);

// Logs off, shuts down, restarts or changes the power state: code 9 power
// off, 2 restart, 22 suspend, 50 hibernate, 0 log off, 13 forced power off.
void ExitWindowsAs(int code);

}  // namespace kiv
