// The object branches of the commands 作れ and 消せ, and the object state commands.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdMake(StatementRecord& rec);
void CmdErase(StatementRecord& rec);
// The object state commands.
void CmdHide(StatementRecord& rec);
void CmdChange(StatementRecord& rec);
void CmdUse(StatementRecord& rec);
void CmdAbort(StatementRecord& rec);
void CmdClose(StatementRecord& rec);
void CmdCancelClose(StatementRecord& rec);
void CmdFocus(StatementRecord& rec);
void CmdBringToFront(StatementRecord& rec);
void CmdSendToBack(StatementRecord& rec);
void CmdRedraw(StatementRecord& rec);
void CmdAboutObject(StatementRecord& rec);
void CmdAboutObjectEnd(StatementRecord& rec);

}  // namespace kiv
