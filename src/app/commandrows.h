// The command table's rows in their one order.
#pragma once
#include "engine/core.h"

namespace kiv {

void RegisterCommands(NameTable& table);

}  // namespace kiv
