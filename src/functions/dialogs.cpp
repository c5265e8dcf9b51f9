/*
 * Defines a RegisterDialogFunctions that leaves the given table unchanged.
 */
#include "engine/functions.h"

namespace kiv {

void RegisterDialogFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
