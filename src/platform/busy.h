// The busy (hourglass) pointer over the application while a long step runs;
// the previous pointer comes back however the step ends.
#pragma once
#include <QCoreApplication>

namespace kiv {

// Sets the busy pointer over the GUI application, and takes it back (unless
// the end of a run has already cleared every override pointer).
void ShowBusyPointer();
void HideBusyPointer();
// Gives back every busy pointer a run left set.
void RestoreAllCursors();

class BusyPointer {
 public:
  // Without a GUI application there is no pointer to change (nor Qt Gui to
  // open for it).
  BusyPointer() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("QGuiApplication")) return;
    ShowBusyPointer();
    shown_ = true;
  }
  ~BusyPointer() {
    if (shown_) HideBusyPointer();
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  bool shown_ = false;
};

}  // namespace kiv
