// The MIDI output: one FluidSynth synth for the whole process, with a General
// MIDI sound font, sounding through the audio server. KIVARO_AUDIO=null gives
// it no audio driver; KIVARO_MIDI=print prints every short message sent to it,
// KIVARO_MIDI=wav:FILE renders all its sound into FILE in step with the clock.
#pragma once
#include <fluidsynth/types.h>

#include <QString>
#include <memory>

namespace kiv {

class MidiOut {
 public:
  ~MidiOut();
  MidiOut(const MidiOut&) = delete;
  MidiOut& operator=(const MidiOut&) = delete;

  // The shared output, opened on first use; null with our reason when no
  // sound font or no audio output can be had.
  static std::shared_ptr<MidiOut> Acquire(QString& error);
  // The output while it is open, else null.
  static std::shared_ptr<MidiOut> Current();
  // Closes the shared output; a player still holding it keeps it until it lets go.
  static void Close();
  // A serial for the open output (never reused), 0 while closed.
  static qint64 Handle();

  // A short message packed as status | data1 << 8 | data2 << 16 (printed in print mode).
  void ShortMessage(quint32 message);
  // Every note and every sound off on all channels, controllers reset.
  void Reset();
  // One channel message straight to the synth, never printed.
  void Send(quint8 status, quint8 data1, quint8 data2) const;
  fluid_synth_t* Synth() const { return synth_; }
  const struct FluidApi& Api() const { return *api_; }

 private:
  MidiOut() = default;
  bool Start(QString& error);
  bool StartWavFile(const QString& path, QString& error);
  void StopWavFile();
  struct WavRender;

  const struct FluidApi* api_ = nullptr;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
  std::unique_ptr<WavRender> wav_;
  bool print_ = false;
};

// The open output as the engine keeps it.
struct MidiOutState {
  std::shared_ptr<MidiOut> Output;
  qint64 Serial = 0;
  qint64 LastSerial = 0;
};

}  // namespace kiv
