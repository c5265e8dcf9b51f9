// 宣言 (a library function as a procedure, or a command under a new name) and
// 利用 (a plug-in class under a name).
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdDeclare(StatementRecord& rec);
void CmdUsePlugin(StatementRecord& rec);

}  // namespace kiv
