/*
 * Pushes the wait cursor on Qt's stack of override cursors, and pops one entry or the whole stack
 * again.
 */
#include "platform/busy.h"

#include <QCursor>
#include <QGuiApplication>

namespace kiv {

void ShowBusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void HideBusyPointer() {
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void RestoreAllCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace kiv
