/*
 * Ends a printer document that is still open and, outside hosted mode, unloads the previous
 * windows.
 */
#include "objects/windowrun.h"

#include "engine/engine.h"
#include "objects/objects.h"
#include "objects/printservice.h"

namespace kiv {

void PrintOpenDocumentAtEnd() {
  if (PrintService::Instance().DocumentOpen()) PrintService::Instance().EndDocument();
}

void UnloadWindowsOnRelease() {
  if (!KIV().HostedMode) UnloadPreviousWindows();
}

}  // namespace kiv
