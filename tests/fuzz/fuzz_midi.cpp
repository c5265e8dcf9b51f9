// Standard MIDI files, also wrapped in RIFF RMID.
#include "fuzzhost.h"
#include "media/midifile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::MidiFileData midi;
  QString error;
  kiv::ParseMidiFile(fuzzhost::Bytes(data, size), midi, error);
  return 0;
}
