// The engine-wide state of the subsystems, owned by the engine object: each
// subsystem reaches its part through its own accessor (Turtle(), TrayIcon() …).
#pragma once
#include "engine/restext.h"
#include "functions/system.h"
#include "media/media.h"
#include "menus/comdlg.h"
#include "window/tray.h"

namespace kiv {

struct ObjectState {
  bool channelOn = false;  // the inter-program channel is open
};

struct SubsystemState {
  TurtleState Turtle;
  MediaState Media;
  TrayIconRecord TrayIcon;
  NarComdlgService Comdlg;
  int MenuBuildState = 0;
  ObjectState Objects;
  WindowEventState Events;
  ResourceState Resources;
};

// The engine object's subsystem state.
SubsystemState& Subsystems();

}  // namespace kiv
