// The object branches of the commands 作れ and 消せ, and the object state commands.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdMake(StatementRecord& rec, EngineContext& ctx);
void CmdErase(StatementRecord& rec, EngineContext& ctx);
// The object state commands.
void CmdHide(StatementRecord& rec, EngineContext& ctx);
void CmdChange(StatementRecord& rec, EngineContext& ctx);
void CmdUse(StatementRecord& rec, EngineContext& ctx);
void CmdAbort(StatementRecord& rec, EngineContext& ctx);
void CmdClose(StatementRecord& rec, EngineContext& ctx);
void CmdCancelClose(StatementRecord& rec, EngineContext& ctx);
void CmdFocus(StatementRecord& rec, EngineContext& ctx);
void CmdBringToFront(StatementRecord& rec, EngineContext& ctx);
void CmdSendToBack(StatementRecord& rec, EngineContext& ctx);
void CmdRedraw(StatementRecord& rec, EngineContext& ctx);
void CmdAboutObject(StatementRecord& rec, EngineContext& ctx);
void CmdAboutObjectEnd(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
