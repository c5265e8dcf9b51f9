#include "engine/functions.h"

namespace kiv {

void RegisterTableFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
