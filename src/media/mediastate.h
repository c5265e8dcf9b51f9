// Graphics and sound state that the engine resets and reads.
#pragma once
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVector>
#include <QString>
#include <memory>

#include "platform/mp3records.h"
#include "window/turtlerecord.h"

namespace kiv {

struct MciTable;
class Mp3Library;
class MciDevice;

// What plays now (MediaKind) and how; one for the engine.
enum MediaKindValue : int {
  MediaCd = 0,
  MediaMidi = 1,
  MediaVideo = 2,   // or any other file the interpreter plays
  MediaMp3Library = 3,
  MediaMp3Mci = 4,
  MediaMusicText = 5,
  MediaWave = 6,
  MediaNone = 7,
};

struct MediaState {
  int MediaKind = MediaNone;
  int MediaPause = 0;  // 0 running, 1 stopped by 停止, 2 paused
  bool MediaRepeat = false;
  bool Mp3LibraryOff = false;    // MP3 files go through the interpreter
  bool Mp3LibraryReady = false;  // the library is set up for the MP3 now open
  QString MidiTitle;
  Mp3OpenRecord Mp3OpenInfo;
  Mp3TagRecord Mp3TagInfo;
  QString Mp3FileName;
  int MusicInstrument = 1;
  int MusicTempo = 0;  // beats per minute; 0 means 120 to the performer
  std::shared_ptr<MciTable> Devices;  // the interpreter's open devices
  std::shared_ptr<Mp3Library> Mp3;    // made at the first MP3
  std::shared_ptr<MciDevice> SystemSound;  // the last system sound, while it sounds
};

MediaState& Media();
void ResetTurtle();
// 「再生中」, 「一時停止中」, 「停止中」, another mode word, or the empty text.
// A device that is not open raises 499; the quiet form never reports.
QString GetMediaStatus();
QString QuietMediaStatus();
// Restarts a repeating media found stopped; before each statement and in the wait loop.
void RepeatPoll();
void ReplayMedia();
void PauseMedia();
void ResumeMedia();
void StopMedia();
// Closes every device the run opened (the program's own aliases, the MP3
// library's file, a system sound still sounding); the end of a run calls it.
void ReleaseMedia();
// Seconds as minutes ":" seconds, at least two digits each (3725 → 62:05).
QString FormatMinSec(qint64 seconds);
// The first track's name or text event of a MIDI file, in code page 932.
QString ReadMidiTitle(const QString& path);

}  // namespace kiv
