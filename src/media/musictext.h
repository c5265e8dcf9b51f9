// The music-text performer (演奏): up to six tracks of tokens, played pass by
// pass on the MIDI output while the program's events go on running.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kiv {

struct StatementRecord;
struct EngineContext;

// The performer's time: its clock, the sleep of a pass and the pump that runs
// the program's events. Tests drive all three by hand.
class MusicClock {
 public:
  virtual ~MusicClock() = default;
  virtual qint64 NowMs() = 0;
  virtual void Sleep(int ms) = 0;
  virtual void Pump() = 0;
};

struct MusicTrack {
  QStringList Tokens;
  int Channel = 0;
  int Velocity = 127;
  int Program = 1;
  int BaseNote = 60;
  int DefaultLength = 4;
  qint64 EndTime = -1;  // when the sounding note or rest ends; -1: ready for the next token
  int TokenIndex = 0;
  QVector<quint32> SoundingNotes;  // channel + 256 × note of each note to switch off at EndTime
  double GroupLength = 0;          // seconds of each note inside 「｛…｝」
};

// What 停止, 一時停止 and 再開 reach while a performance runs.
struct MusicState {
  bool Playing = false;
  bool Paused = false;
  bool StopRequested = false;
};

constexpr int kMusicTracks = 6;
// the number the performer's own messages carry
constexpr int kMusicMessageNumber = 999;

class MusicPerformer {
 public:
  using Sender = std::function<void(quint32)>;  // one short message: status | data1 << 8 | data2 << 16
  MusicPerformer(MusicClock& clock, Sender send, int tempo, int instrument);

  // Plays a text already evaluated and trimmed; returns when it is over.
  void Perform(QString text);
  // Carries out the token at the track's TokenIndex; the notes it started.
  QVector<quint32> PlayMusicToken(int n, MusicTrack& track);
  // Seconds of a length text; a length written stays the track's default.
  double NoteLength(const QString& text, MusicTrack& track);

  MusicTrack Tracks[kMusicTracks];

 private:
  bool Ended(const MusicTrack& leader) const;
  void SetDuration(MusicTrack& track, const QString& token, const QString& lengthText);
  QVector<quint32> PlayNote(MusicTrack& track, const QString& token);
  QVector<quint32> PlayChord(int n, MusicTrack& track);
  QVector<quint32> PlayGroup(int n, MusicTrack& track);
  void NotesOff(MusicTrack& track);

  MusicClock& clock_;
  Sender send_;
  int tempo_;
  int instrument_;
  quint16 channelsSounded_ = 0;
};

MusicState& Music();
// 演奏: evaluates the expression and plays it on the shared MIDI output.
void PlayMusicText(const QString& expression);
void CmdPerform(StatementRecord& rec);

// For 停止, 一時停止 and 再開 while a performance runs.
void StopMusic();
void PauseMusic(bool paused);
bool MusicPlaying();

}  // namespace kiv
