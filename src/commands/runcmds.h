// 表示, and the commands that wait on the program's windows, media and channel
// or hand a text on: 休憩, 待機, 命令.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdShow(StatementRecord& rec);
void CmdRest(StatementRecord& rec);
void CmdIdle(StatementRecord& rec);
void CmdCommand(StatementRecord& rec);
// 待機: events are processed until the program stops.
void IdleWait();

}  // namespace kiv
