// Standard MIDI files on the shared synth.
#pragma once
#include <memory>

#include "media/devices/device.h"

namespace kiv {

std::unique_ptr<MciDevice> OpenSequencerDevice(const QString& path, int& error);

}  // namespace kiv
