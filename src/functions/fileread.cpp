#include "engine/functions.h"

namespace kiv {

void RegisterFileReadFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
