// One open device of the command-string interpreter: what the interpreter
// asks of a file it plays, whatever plays it (Qt Multimedia, the synth).
#pragma once
#include <QRect>
#include <QSize>
#include <QString>

namespace kiv {

// The interpreter's failures; their texts are MciErrorText's.
enum MciError : int {
  MciOk = 0,
  MciUnknownCommand,
  MciNoCommand,
  MciNotOpen,
  MciFileNotFound,
  MciCannotPlay,
  MciBadParameter,
  MciMissingParameter,
  MciAliasInUse,
  MciUnsupported,
  MciNoCdDevice,
  MciBadDeviceType,
  MciOutOfRange,
  MciNoOutput,
};

enum class MciMode { NotReady, Stopped, Playing, Paused };

class MciDevice {
 public:
  virtual ~MciDevice() = default;
  // "waveaudio", "sequencer", "mpegvideo"
  virtual QString Type() const = 0;
  // toMs -1: to the end
  virtual int Play(qint64 fromMs, qint64 toMs) = 0;
  virtual int Pause() = 0;
  virtual int Resume() = 0;
  virtual int Stop() = 0;
  virtual int Seek(qint64 ms) = 0;
  virtual MciMode Mode() const = 0;
  virtual qint64 PositionMs() const = 0;
  virtual qint64 LengthMs() const = 0;
  // 0..1000
  virtual int Volume() const = 0;
  virtual int SetVolume(int volume) = 0;
  // 1000 is the normal speed
  virtual int Speed() const = 0;
  virtual int SetSpeed(int speed) = 0;
  // The video's place in its parent, and the size of its frames; audio has none.
  virtual int PutWindow(const QRect&) { return MciUnsupported; }
  virtual int SourceSize(QSize&) const { return MciUnsupported; }
};

}  // namespace kiv
