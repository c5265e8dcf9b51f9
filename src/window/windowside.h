// What the engine asks of the window side only while it runs (see
// WindowsOpen): the window half of a run's start and end.
#pragma once
#include <QString>

namespace kiv {

// The run's window objects: a new hidden main window (unless a host gave its
// own), the current window, the turtle's canvas, the input state.
void StartWindowObjects();
// Closes the previous run's windows (see InitObjects).
void UnloadPreviousWindows();
// 終了 and アクティブ on the program's own top-level window of the title
// (アクティブ also takes one whose title begins with it); false when there is
// none.
bool CloseOwnWindowTitled(const QString& title);
bool ActivateOwnWindowTitled(const QString& title);
// Shows the current window again when a pause finds it visible.
void ShowPausedWindow();

}  // namespace kiv

// Called once by kivscript when it opens the window module: the application
// becomes a GUI one and the running program gets its main window.
extern "C" void kiv_window_open();
