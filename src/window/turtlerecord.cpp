/*
 * Returns the turtle's state by reference, fetched through the subsystem-state macro.
 */
#include "window/turtlerecord.h"

#include "engine/subsystems.h"

namespace kiv {

TurtleState& Turtle() { return KIV_SUBSYSTEM_STATE(TurtleState); }

}  // namespace kiv
