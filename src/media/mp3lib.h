// Our MP3 library: what the engine asks of an outside MP3 player (open and
// its information, tags, play, pause, restart, stop, state, seek, volume,
// pitch, step pitch, decode option). Sound through Qt Multimedia, tags and
// audio properties through TagLib. Its error numbers: 1 the file is not
// found, 2 the file is no MP3 it can play.
#pragma once
#include <memory>

#include "media/mediastate.h"

namespace kiv {

class MciDevice;

class Mp3Library {
 public:
  enum Error { NoError = 0, NotFound = 1, NotPlayable = 2 };

  Mp3Library();
  ~Mp3Library();
  bool Init() { return true; }
  // Opens the file for playing and fills its information; false sets LastError.
  bool Open(const QString& path, Mp3OpenRecord& info);
  int LastError() const { return lastError_; }
  bool ReadTag(const QString& path, Mp3TagRecord& tag);
  // The tag as ID3v2 and ID3v1 together; the file is replaced whole.
  bool WriteTag(const QString& path, const Mp3TagRecord& tag);

  void Play();
  void Stop();
  void Pause();
  void Restart();
  void Close();
  // 0 stopped, 1 playing, 2 paused; the seconds played
  int State(int& seconds) const;
  void Seek(int seconds);
  void GetVolume(int& left, int& right) const {
    left = left_;
    right = right_;
  }
  void SetVolume(int left, int right);
  int Pitch() const { return 100; }
  // Qt Multimedia has no pitch shift: every change is refused.
  bool SetPitch(int pitch) { return pitch == 100; }
  // percent of the normal speed
  int StepPitch() const { return stepPitch_; }
  bool SetStepPitch(int percent, int step);
  // The decoder's output rate (third value of the decode option): kept and read back.
  int DecodeRate() const { return decodeRate_; }
  bool SetDecodeRate(int rate);

 private:
  std::unique_ptr<MciDevice> device_;
  int lastError_ = NoError;
  int left_ = 100, right_ = 100;
  int stepPitch_ = 100;
  int decodeRate_ = 0;
};

// The engine's library, made at first use.
Mp3Library& Mp3();

}  // namespace kiv
