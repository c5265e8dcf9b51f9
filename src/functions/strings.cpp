#include "engine/functions.h"

namespace kiv {

void RegisterStringFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
