#include "platform/busy.h"

#include <QCursor>
#include <QGuiApplication>

namespace kiv {

BusyPointer::BusyPointer() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    shown_ = true;
  }
}

BusyPointer::~BusyPointer() {
  // the end of a run may already have cleared every override pointer
  if (shown_ && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void RestoreAllCursors() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace kiv
