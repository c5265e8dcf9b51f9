/*
 * Guards over the window side's clean-up and pause calls: WindowsOpen() is tested first, so the
 * calls behind it run only with the window side open.
 */
#include "window/windowrun.h"

#include "engine/engine.h"
#include "platform/modules.h"
#include "platform/printing.h"
#include "window/tray.h"
#include "window/windowside.h"

namespace kiv {

void RemoveTrayIconAtEnd() {
  if (WindowsOpen()) RemoveTrayIcon();
}

void RestoreCursorsAtEnd() {
  if (WindowsOpen()) RestoreAllCursors();
}

void PrintOpenDocumentAtEnd() {
  if (!WindowsOpen()) return;
  if (PrintService::Instance().DocumentOpen()) PrintService::Instance().EndDocument();
}

void ShowWindowOnPause() {
  if (WindowsOpen()) ShowPausedWindow();
}

void UnloadWindowsOnRelease() {
  // Hosted runs keep their windows, as StartWindowObjects makes none for them.
  if (WindowsOpen() && !KIV().HostedMode) UnloadPreviousWindows();
}

}  // namespace kiv
