/*
 * Wraps a MidiFilePlayer as an MciDevice, so that device commands become calls on the player.
 * Opening checks the file, acquires the synth and then loads the file; the first step that fails
 * sets its own error code and gives null. The device owns its player.
 */
#include "media/devices/sequencer.h"

#include <QFileInfo>

#include "media/midiout.h"
#include "media/midiplayer.h"

namespace kiv {

namespace {

class SequencerDevice : public MciDevice {
 public:
  explicit SequencerDevice(std::unique_ptr<MidiFilePlayer> player) : player_(std::move(player)) {}

  QString Type() const override { return QStringLiteral("sequencer"); }
  // "play" without "from" goes on from where the file stands
  int Play(qint64 fromMs, qint64 toMs) override {
    // A negative fromMs means no start was given. At 5000 of 5000 ms such a play does nothing and
    // still succeeds, while an explicit 0 starts again from the beginning.
    const qint64 from = fromMs >= 0 ? fromMs : player_->PositionMs();
    if (fromMs < 0 && from >= player_->LengthMs()) return MciOk;
    player_->Play(from, toMs);
    return MciOk;
  }
  int Pause() override {
    // Pausing a file that isn't playing changes nothing and still reports success.
    if (player_->Playing()) player_->Pause();
    return MciOk;
  }
  int Resume() override {
    player_->Resume();
    return MciOk;
  }
  int Stop() override {
    player_->Stop();
    return MciOk;
  }
  int Seek(qint64 ms) override {
    player_->Seek(ms);
    return MciOk;
  }
  MciMode Mode() const override {
    // Paused is asked first, so it wins whatever Playing says of a paused file.
    if (player_->Paused()) return MciMode::Paused;
    return player_->Playing() ? MciMode::Playing : MciMode::Stopped;
  }
  qint64 PositionMs() const override { return player_->PositionMs(); }
  qint64 LengthMs() const override { return player_->LengthMs(); }
  int Volume() const override { return player_->Volume(); }
  int SetVolume(int volume) override {
    player_->SetVolume(volume);
    return MciOk;
  }
  // the synth plays a file at the speed of its tempo map only
  int Speed() const override { return 1000; }
  // Setting the speed it already has succeeds, so a caller may restore 1000 without special
  // handling.
  int SetSpeed(int speed) override { return speed == 1000 ? MciOk : MciUnsupported; }

 private:
  std::unique_ptr<MidiFilePlayer> player_;
};

}  // namespace

std::unique_ptr<MciDevice> OpenSequencerDevice(const QString& path, int& error) {
  if (!QFileInfo(path).isFile()) {
    error = MciFileNotFound;
    return nullptr;
  }
  QString why;
  if (!MidiOut::Acquire(why)) {
    error = MciNoOutput;
    return nullptr;
  }
  // The file is known to exist by now, so a failure here means its contents can't be played, not
  // that it is missing.
  std::unique_ptr<MidiFilePlayer> player = MidiFilePlayer::Open(path, why);
  if (!player) {
    error = MciCannotPlay;
    return nullptr;
  }
  error = MciOk;
  return std::make_unique<SequencerDevice>(std::move(player));
}

}  // namespace kiv
