#include "engine/functions.h"

namespace kiv {

void RegisterListingFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
