// The busy (hourglass) pointer over the application while a long step runs;
// the previous pointer comes back however the step ends.
#pragma once

namespace kiv {

class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  bool shown_ = false;
};

// Gives back every busy pointer a run left set.
void RestoreAllCursors();

}  // namespace kiv
