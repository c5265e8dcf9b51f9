/*
 * Supplies a registration step that leaves the given name table unchanged.
 */
#include "engine/functions.h"

namespace kiv {

void RegisterRegexFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
