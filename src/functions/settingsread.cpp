#include "engine/functions.h"

namespace kiv {

void RegisterSettingsFunctions(NameTable& t) { (void)t; }

}  // namespace kiv
