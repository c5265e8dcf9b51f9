#include "platform/busy.h"

#include <QCoreApplication>

#include "window/windowside.h"

namespace kiv {

// Without a GUI application there is no pointer to change.
BusyPointer::BusyPointer() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || !app->inherits("QGuiApplication")) return;
  ShowBusyPointer();
  shown_ = true;
}

BusyPointer::~BusyPointer() {
  if (shown_) HideBusyPointer();
}

}  // namespace kiv
