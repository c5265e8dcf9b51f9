// 選択 and the text-box forms of 検索 and 置き換え.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdSelect(StatementRecord& rec, EngineContext& ctx);
void CmdSearchText(StatementRecord& rec, EngineContext& ctx);
void CmdReplaceText(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
