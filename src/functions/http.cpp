#include "engine/functions.h"

namespace kiv {

void RegisterHttpFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
