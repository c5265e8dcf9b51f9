// 選択 and the replace dialog of 置き換え.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdSelect(StatementRecord& rec, EngineContext& ctx);
void CmdReplaceText(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
