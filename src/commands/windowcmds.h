// The window interaction commands: a popup menu, dragging a window or
// control, keeping a window on top, and 検索.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdPopupMenu(StatementRecord& rec);
void CmdStartDrag(StatementRecord& rec);
void CmdTopmost(StatementRecord& rec);
void CmdSearch(StatementRecord& rec);

}  // namespace kiv
