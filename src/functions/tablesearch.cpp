#include "engine/functions.h"

namespace kiv {

void RegisterTableSearchFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
