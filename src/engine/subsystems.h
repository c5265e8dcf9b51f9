// The engine-wide state of the subsystems, owned by the engine object: each
// subsystem reaches its part through its own accessor (Turtle(), TrayIcon() …).
#pragma once
#include "engine/restext.h"
#include "functions/system.h"
#include "media/media.h"
#include "media/midiout.h"
#include "media/musictext.h"
#include "media/pictures.h"
#include "menus/comdlg.h"
#include "menus/icons.h"
#include "menus/menus.h"
#include "objects/state.h"
#include "window/families.h"
#include "window/tray.h"

namespace kiv {

struct SubsystemState {
  TurtleState Turtle;
  MediaState Media;
  MidiOutState MidiOutput;
  MusicState Music;
  PictureFileState PictureFiles;
  TrayIconRecord TrayIcon;
  NarComdlgService Comdlg;
  bool FindDialogOpen = false;  // the find dialog is open
  IconMaskState IconMask;
  MenuBuildStateRecord MenuBuild;
  ObjectState Objects;
  QHash<QString, ControlFactory> ControlClasses;  // run-time control classes, kept across runs
  quint64 NextObjectId = 0;                       // the last id given to a program object
  qint16 DrawingLock = 0;                         // 描画ロック of every window: -1 on; no run resets it
  WindowEventState Events;
  ResourceState Resources;
};

// The engine object's subsystem state.
SubsystemState& Subsystems();

}  // namespace kiv
