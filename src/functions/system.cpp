#include "engine/functions.h"

namespace kiv {

void RegisterSystemFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
