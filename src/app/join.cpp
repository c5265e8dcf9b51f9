// The one place that joins the subsystems to the engine, as Lua's linit.c
// joins its libraries: the tables' rows, the states in the order they are made
// (and freed in reverse), and the hooks in the order the engine calls them.
#include "app/commandrows.h"
#include "engine/commands.h"
#include "engine/errors.h"
#include "engine/functions.h"
#include "engine/restext.h"
#include "engine/subsystems.h"
#include "media/mediastate.h"
#include "media/midiout.h"
#include "media/musictext.h"
#include "media/pictures.h"
#include "objects/comdlg.h"
#include "media/icons.h"
#include "menus/menus.h"
#include "engine/host.h"
#include "objects/objecthooks.h"
#include "objects/lookup.h"
#include "objects/objects.h"
#include "objects/plugin.h"
#include "objects/windowrun.h"
#include "objects/windowside.h"
#include "window/objectstate.h"
#include "platform/busy.h"
#include "settings/browsersettings.h"
#include "settings/common.h"
#include "settings/dispatch.h"
#include "window/eventstate.h"
#include "window/families.h"
#include "window/tray.h"
#include "window/windowhooks.h"

namespace kiv {

namespace {

// The states whose freeing has an order; the others are made on first use.
void MakeStates() {
  KIV_SUBSYSTEM_STATE(TurtleState);
  KIV_SUBSYSTEM_STATE(MediaState);
  KIV_SUBSYSTEM_STATE(MidiOutState);
  KIV_SUBSYSTEM_STATE(MusicState);
  KIV_SUBSYSTEM_STATE(PictureFileState);
  KIV_SUBSYSTEM_STATE(TrayIconRecord);
  KIV_SUBSYSTEM_STATE(NarComdlgService);
  KIV_SUBSYSTEM_STATE(IconMaskState);
  KIV_SUBSYSTEM_STATE(MenuBuildStateRecord);
  KIV_SUBSYSTEM_STATE(ObjectState);
  KIV_SUBSYSTEM_STATE(ControlClassTable);
  KIV_SUBSYSTEM_STATE(WindowEventState);
  KIV_SUBSYSTEM_STATE(ResourceState);
}

void JoinHooks(SubsystemHooks& h) {
  h.Reset = {ResetTurtle, InitObjects, ResetMenuWindowCount};
  h.RunEnd = {RemoveTrayIcon};
  h.EndOfRun = {
      DestroyAllFormMenus,
      StopMedia,
      ReleaseMedia,
      // after a MIDI file the output is still open; closing it completes a WAVE output's file
      MidiOut::Close,
      RestoreAllCursors,
      CloseChannelAtEnd,
      ReleasePluginWrappers,
      PrintOpenDocumentAtEnd,
  };
  h.Pause = {ShowPausedWindow};
  h.Release = {UnloadWindowsOnRelease};
  h.ObjectCommands = {RunCallerCommand, RunPluginCommand};
  h.LastVerbs = {RunBrowserVerb};
  h.PollDue = &Media().MediaRepeat;
  h.Poll = RepeatPoll;
  h.EventDepth = &Objects().EventDepth;
  h.Objects = ObjectQuestions{GetObjSetting, SetObjSetting, ObjectExists, FindProgramObject};
}

void JoinObjectHooks(ObjectHookTable& h) {
  h.NoteSettingHandler = [](KivObject* obj) { SettingHandlerOf(obj); };
  h.CommonSetting = CommonSetting;
  h.AddMenu = [](const QString& text, const QString& alias) -> KivObject* { return AddMenu(text, alias); };
  h.AddSubMenu = [](const QString& text, const QString& alias) -> KivObject* { return AddSubMenu(text, alias); };
  h.PrepareFormMenu = PrepareFormMenu;
  h.TurtleSpriteNamed = [](KivObject* sprite) { Turtle().Sprite = sprite; };
}

// What the window side asks of the floors above it.
void JoinWindowSide(WindowHooks& w) {
  w.DestroyMenus = DestroyFormMenu;
  w.MenuShortcut = DispatchMenuShortcut;
  w.LoadPicture = LoadPictureSpec;
  w.MakePluginControl = MakePluginControl;
  w.PanelChanged = NotifyPluginPanel;
}

}  // namespace

void JoinSubsystems(KIVEngine& e) {
  MakeStates();
  JoinHooks(e.Hooks);
  JoinObjectHooks(ObjectHooks());
  JoinWindowSide(WindowSide());
  SkipFailure([&] { RegisterCommands(e.CommandTable); });
  SkipFailure([&] { RegisterFunctions(e.FunctionTable); });
  SkipFailure([&] { RegisterSystemSettings(e.SystemSettingTable); });
}

}  // namespace kiv
