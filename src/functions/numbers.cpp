#include "engine/functions.h"

namespace kiv {

void RegisterNumberFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
