// The menus' part of a run's reset and end.
#include "engine/subsystems.h"
#include "menus/menus.h"

namespace kiv {

void ResetMenuWindowCount() { KIV_SUBSYSTEM_STATE(MenuBuildStateRecord).MenuWindowCount = 0; }

}  // namespace kiv
