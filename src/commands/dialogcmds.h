// 選択 and the replace dialog of 置き換え.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdSelect(StatementRecord& rec);
void CmdReplaceText(StatementRecord& rec);

}  // namespace kiv
