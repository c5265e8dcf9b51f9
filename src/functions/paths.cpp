#include "engine/functions.h"

namespace kiv {

void RegisterPathFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
