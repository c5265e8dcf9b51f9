// The object branches of the commands 作れ and 消せ.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdMake(StatementRecord& rec, EngineContext& ctx);
void CmdErase(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
