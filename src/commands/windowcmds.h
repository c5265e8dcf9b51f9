// The window interaction commands: a popup menu, dragging a window or
// control, keeping a window on top, and 検索.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdPopupMenu(StatementRecord& rec, EngineContext& ctx);
void CmdStartDrag(StatementRecord& rec, EngineContext& ctx);
void CmdTopmost(StatementRecord& rec, EngineContext& ctx);
void CmdSearch(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
