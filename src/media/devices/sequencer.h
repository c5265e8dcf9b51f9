// Standard MIDI files on the shared synth.
#pragma once
#include <memory>

#include "platform/mediadevice.h"

namespace kiv {

std::unique_ptr<MciDevice> OpenSequencerDevice(const QString& path, int& error);

}  // namespace kiv
