// A MIDI file played on the shared synth by a scheduler thread of its own:
// positions and the length come from the file's tempo map, in milliseconds.
#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "media/midifile.h"

namespace kiv {

class MidiOut;

class MidiFilePlayer {
 public:
  // Reads the file (.mid, or .rmi) and takes the shared MIDI output; null with
  // our reason when the file is unreadable or malformed or there is no output.
  static std::unique_ptr<MidiFilePlayer> Open(const QString& path, QString& error);
  ~MidiFilePlayer();
  MidiFilePlayer(const MidiFilePlayer&) = delete;
  MidiFilePlayer& operator=(const MidiFilePlayer&) = delete;

  // Plays from `fromMs` up to `toMs` (-1: the end); both are held to the file's length.
  void Play(qint64 fromMs = 0, qint64 toMs = -1);
  void Pause();   // holds the position; Resume plays on to the same end
  void Resume();
  void Stop();    // the position stays where playing stopped
  void Seek(qint64 ms);
  qint64 LengthMs() const;
  qint64 PositionMs() const;
  bool Playing() const;
  bool Paused() const;
  QByteArray TrackName() const { return file_.TrackName; }
  // 0..1000, applied through each channel's volume controller
  void SetVolume(int volume);
  int Volume() const;

 private:
  MidiFilePlayer() = default;
  void Halt(bool paused);
  void Run(qint64 fromMs, qint64 toMs);
  void Chase(qint64 beforeMs);
  void Send(const MidiFileEvent& e);
  void SilenceLocked();
  void SendVolumesLocked();

  MidiFileData file_;
  std::shared_ptr<MidiOut> out_;
  std::thread thread_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool running_ = false;  // the thread is between its start and its end point
  bool paused_ = false;
  qint64 positionMs_ = 0;  // while not running
  qint64 endMs_ = 0;       // where the current play stops
  std::chrono::steady_clock::time_point startClock_;
  qint64 startMs_ = 0;
  int volume_ = 1000;
  quint8 channelVolume_[16];       // the file's own volume controller per channel
  quint8 sounding_[16][128] = {};  // notes on and not yet off, per channel
};

}  // namespace kiv
