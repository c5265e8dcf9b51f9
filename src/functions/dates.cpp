#include "engine/functions.h"

namespace kiv {

void RegisterDateFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
