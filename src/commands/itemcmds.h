// The commands on the content of objects: items, texts and the clipboard.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdAdd(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
