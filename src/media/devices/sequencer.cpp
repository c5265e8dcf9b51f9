#include "media/devices/sequencer.h"

namespace kiv {

// The MIDI-file player is not in this engine yet: a sequencer never opens.
std::unique_ptr<MciDevice> OpenSequencerDevice(const QString&, int& error) {
  error = MciNoOutput;
  return nullptr;
}

}  // namespace kiv
