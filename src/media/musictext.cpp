/*
 * Turns a music text into short MIDI messages and plays it while the program's events go on
 * running. Perform splits the text into tracks and works in passes: each track that is ready
 * carries out one token, notes whose time is over are switched off, then events are pumped and the
 * thread sleeps. A track's EndTime ties this together: -1 means ready, any other value is the
 * clock time at which its note or rest ends. Stop and pause requests come in during the pump
 * through the shared MusicState.
 */
#include "media/musictext.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/restext.h"
#include "engine/subsystems.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "media/midiout.h"

namespace kiv {

namespace {

constexpr int kNoteTable = 104;

// A number of the text held to a range, the nearest whole number (halves to even).
int Clamped(double value, int lo, int hi) {
  if (!(value >= lo)) return lo;  // NaN too
  // Both limits are tested before the cast, as converting a double outside int's range is
  // undefined.
  if (value > hi) return hi;
  return int(std::nearbyint(value));
}

// Quarter notes in a note of the given fraction. Other numbers, such as 3, give 0, and such a note
// ends in the pass that started it.
double Beats(int length) {
  switch (length) {
    case 1: return 4;
    case 2: return 2;
    case 4: return 1;
    case 8: return 0.5;
    case 16: return 0.25;
    case 32: return 0.125;
    default: return 0;
  }
}

void RaiseMusicMessage(const QString& text, const QString& token) {
  RaiseErrorText(text, kMusicMessageNumber, IconInformation, token);
}

// The note already holds channel + 256 × note number, so adding 0x90 completes the status byte.
// Channel 2, note 60, velocity 127 gives 0x7F3C92. This needs a channel up to 15 and a velocity up
// to 127, or the bytes run into each other.
quint32 NoteOn(quint32 note, int velocity) { return note + 65536u * quint32(velocity) + 0x90; }
quint32 NoteOff(quint32 note) { return note + 0x80; }

// Milliseconds of the engine's clock; passes sleep and run the program's events.
class EngineMusicClock : public MusicClock {
 public:
  EngineMusicClock() { timer_.start(); }
  qint64 NowMs() override { return timer_.elapsed(); }
  void Sleep(int ms) override { QThread::msleep(ms); }
  void Pump() override { PumpMessages(); }

 private:
  QElapsedTimer timer_;
};

}  // namespace

MusicState& Music() { return KIV_SUBSYSTEM_STATE(MusicState); }

// A tempo of 0 becomes 120, since NoteLength divides by it. The clock is held by reference and
// must outlive the performer.
MusicPerformer::MusicPerformer(MusicClock& clock, Sender send, int tempo, int instrument)
    : clock_(clock), send_(std::move(send)), tempo_(tempo == 0 ? 120 : tempo), instrument_(instrument) {}

double MusicPerformer::NoteLength(const QString& text, MusicTrack& track) {
  if (text.contains(u'＾')) {  // a tie: the pieces' lengths added
    double sum = 0;
    // At tempo 120, 4＾8 is 0.5 + 0.25 = 0.75 seconds. Each written piece changes the default, so
    // an empty piece repeats the one before it.
    for (const QString& piece : text.split(u'＾')) sum += NoteLength(piece, track);
    return sum;
  }
  double beats;
  if (text.isEmpty()) {
    beats = Beats(track.DefaultLength);
  } else {
    const QString narrow = ToHalfWidthAscii(text);
    track.DefaultLength = Clamped(ToNumber(narrow), -1000000, 1000000);
    beats = Beats(track.DefaultLength);
    // The dot lengthens this note only; the stored default is the plain number.
    if (narrow.contains(u'.')) beats *= 1.5;
  }
  return beats * 60.0 / tempo_;
}

void MusicPerformer::SetDuration(MusicTrack& track, const QString& token, const QString& lengthText) {
  double seconds;
  if (track.GroupLength != 0) {
    // Inside a group the shared length wins and the token's own length text is not read.
    seconds = track.GroupLength;
    if (token.contains(u'｝')) track.GroupLength = 0;  // the group's last token
  } else {
    seconds = NoteLength(lengthText, track);
  }
  // Held to a range that llround can turn into a whole number without overflow.
  const double ms = std::clamp(seconds * 1000.0, -1e12, 1e12);
  track.EndTime = clock_.NowMs() + qint64(std::llround(ms));
}

QVector<quint32> MusicPerformer::PlayNote(MusicTrack& track, const QString& token) {
  // two-character names (ファ, ふぁ) before one-character ones
  int semitones = GetResNumber(kNoteTable, token.left(2));
  QString lengthText = token.mid(2);
  // A one-character token also matches itself in the two-character lookup, so it goes through the
  // one-character path too.
  if (semitones < 0 || token.size() < 2) {
    semitones = GetResNumber(kNoteTable, token.left(1));
    lengthText = token.mid(1);
  }
  if (semitones < 0) {
    RaiseMusicMessage(QStringLiteral("正しくない音階が入力されています。\r\n%1"), token);
    return {};
  }
  if (token.contains(u'＃')) {
    ++semitones;
    // The sharp or flat mark stands right after the name, so dropping one character leaves the
    // length.
    lengthText = lengthText.mid(1);
  } else if (token.contains(u'ｂ')) {
    --semitones;
    lengthText = lengthText.mid(1);
  }
  // The octave shifts can carry the note far out of range; it is held to MIDI's 0 to 127 only
  // here.
  const quint32 note = quint32(track.Channel) + 256u * quint32(Clamped(double(track.BaseNote) + semitones, 0, 127));
  SetDuration(track, token, lengthText);
  // Remembered for the final all notes off, as a track can change its channel midway.
  channelsSounded_ |= quint16(1u << track.Channel);
  send_(NoteOn(note, track.Velocity));
  return {note};
}

// Starts all notes of 「（…）」 in one pass by running each token inside it through PlayMusicToken.
// TokenIndex is left on the closing token, and Perform then steps past it.
QVector<quint32> MusicPerformer::PlayChord(int n, MusicTrack& track) {
  int close = -1;
  for (int i = track.TokenIndex; i < track.Tokens.size() && close < 0; ++i)
    if (track.Tokens[i].contains(u'）')) close = i;
  if (close < 0) {
    RaiseMusicMessage(QStringLiteral("）がありません。\\n%1"), track.Tokens[track.TokenIndex]);
    return {};
  }
  // The bracket must go, or PlayMusicToken would take the token for a new chord.
  track.Tokens[track.TokenIndex].remove(0, 1);
  QVector<quint32> notes;
  for (; track.TokenIndex < close; ++track.TokenIndex) notes += PlayMusicToken(n, track);
  QString& last = track.Tokens[close];
  const qsizetype bracket = last.indexOf(u'）');
  const QString lengthText = last.mid(bracket + 1);
  last.truncate(bracket);
  notes += PlayMusicToken(n, track);
  // Comes last because each inner note set an EndTime of its own. The length after the bracket
  // replaces it: （ド ミ ソ）2 at tempo 120 holds all three for one second.
  SetDuration(track, QString(), lengthText);
  return notes;
}

// Spreads one length over the tokens of 「｛…｝」. Only the first is played here; the others come in
// later passes and find their share in GroupLength.
QVector<quint32> MusicPerformer::PlayGroup(int n, MusicTrack& track) {
  int close = -1;
  for (int i = track.TokenIndex; i < track.Tokens.size() && close < 0; ++i)
    if (track.Tokens[i].contains(u'｝')) close = i;
  if (close < 0) {
    RaiseMusicMessage(QStringLiteral("｝がありません。\r\n%1"), track.Tokens[track.TokenIndex]);
    return {};
  }
  const QString& closing = track.Tokens[close];
  const QString lengthText = closing.mid(closing.indexOf(u'｝') + 1);
  track.GroupLength = 0;
  // ｛ド レ ミ｝4 at tempo 120 gives 0.5 / 3, about 0.167 seconds each. The count runs from the opening
  // to the closing token, both included.
  track.GroupLength = NoteLength(lengthText, track) / (close - track.TokenIndex + 1);
  track.Tokens[track.TokenIndex].remove(0, 1);
  return PlayMusicToken(n, track);
}

QVector<quint32> MusicPerformer::PlayMusicToken(int n, MusicTrack& track) {
  const QString token = track.TokenIndex < track.Tokens.size() ? track.Tokens[track.TokenIndex] : QString();
  // A token that takes no time leaves this at -1, so the track goes on with its next token in the
  // next pass.
  track.EndTime = -1;
  // Doubled spaces give empty tokens, and so does an index past the end, which Ended relies on.
  if (token.isEmpty()) return {};
  const QChar first = token[0];
  if (first == u'＠') {
    track.Channel = Clamped(ToNumber(QStringView(token).mid(1)), 0, 15);
  } else if (first == u'＃') {
    track.Program = Clamped(ToNumber(QStringView(token).mid(1)), 0, 127);
    send_(quint32(track.Channel) + 256u * quint32(track.Program) + 0xC0);
  } else if (first == u'（') {
    return PlayChord(n, track);
  } else if (first == u'｛') {
    return PlayGroup(n, track);
  } else if (token == QStringLiteral("上")) {
    // The bound keeps a long run of octave steps from overflowing the int.
    track.BaseNote = std::min(track.BaseNote + 12, 1 << 20);
  } else if (token == QStringLiteral("下")) {
    track.BaseNote = std::max(track.BaseNote - 12, -(1 << 20));
  } else if (token.startsWith(QStringLiteral("音量"))) {
    track.Velocity = Clamped(ToNumber(QStringView(token).mid(2)), 0, 127);
  } else if (token.startsWith(QStringLiteral("休み"))) {
    SetDuration(track, token, token.mid(2));
  } else {
    return PlayNote(track, token);
  }
  return {};
}

// Also ends a rest, which has no notes to switch off but must make the track ready again.
void MusicPerformer::NotesOff(MusicTrack& track) {
  for (quint32 note : track.SoundingNotes) send_(NoteOff(note));
  track.SoundingNotes.clear();
  track.EndTime = -1;
}

bool MusicPerformer::Ended(const MusicTrack& leader) const {
  const MusicState& m = Music();
  // The leader takes one turn past its last token, and it gets that turn only when the last note
  // is over. With 3 tokens the end is at index 4; ending at 3 would cut that note short.
  return leader.TokenIndex >= leader.Tokens.size() + 1 || KIV().StopFlag || m.StopRequested;
}

void MusicPerformer::Perform(QString text) {
  // Full-width spaces and the ASCII tie sign are brought to the one form that the splitting and
  // NoteLength look for.
  text.replace(u'　', u' ');
  text.replace(u'^', u'＾');
  const QStringList parts = ListToArray(text);
  const int count = std::min<int>(int(parts.size()), kMusicTracks);  // a seventh track and later are not played
  int leader = 0;
  for (int n = 0; n < kMusicTracks; ++n) Tracks[n] = MusicTrack();
  for (int n = 0; n < count; ++n) {
    MusicTrack& t = Tracks[n];
    t.Channel = n;
    t.Program = Clamped(instrument_, 0, 127);
    send_(quint32(n) + 256u * quint32(t.Program) + 0xC0);
    t.Tokens = parts[n].split(u' ');
    // The track with the most tokens leads, the first one if several are equal, and the
    // performance ends with it.
    if (t.Tokens.size() > Tracks[leader].Tokens.size()) leader = n;
  }
  if (count == 0) return;
  // nothing keeps sounding after the performance, also when a token fails: each
  // note gets its note-off, then every channel that sounded gets all notes off
  // (controller 123)
  auto silence = [&] {
    for (int n = 0; n < count; ++n) NotesOff(Tracks[n]);
    for (int ch = 0; ch < 16; ++ch)
      if (channelsSounded_ & (1u << ch)) send_(quint32(ch) + 0xB0 + 256u * 123);
  };
  try {
    while (!Ended(Tracks[leader])) {
      for (int n = 0; n < count; ++n) {
        MusicTrack& t = Tracks[n];
        if (t.EndTime != -1) continue;
        t.SoundingNotes = PlayMusicToken(n, t);
        // A chord has already moved the index to its closing token, so one step is right for it as
        // well.
        ++t.TokenIndex;
      }
      // Read after the tokens have started, so a note of length 0 is switched off in the same
      // pass.
      const qint64 now = clock_.NowMs();
      for (int n = 0; n < count; ++n)
        if (Tracks[n].EndTime != -1 && now >= Tracks[n].EndTime) NotesOff(Tracks[n]);
      // Runs at least once a pass, so events are served while notes sound. A pause stays in this
      // loop but does not stop the clock: a note whose time runs out meanwhile ends in the first
      // pass after it.
      do {
        clock_.Pump();
        clock_.Sleep(10);
      } while (Music().Paused && !Music().StopRequested && !KIV().StopFlag);
    }
  } catch (...) {
    silence();
    throw;
  }
  silence();
}

void PlayMusicText(const QString& expression) {
  MusicState& m = Music();
  m.Paused = false;
  m.StopRequested = false;
  std::shared_ptr<MidiOut> out = MidiOut::Current();
  if (!out) {
    QString why;
    out = MidiOut::Acquire(why);
    if (!out) {
      RaiseError(499, IconStop, why);
      return;
    }
    // Only a newly opened output is reset; one already open may be sounding for someone else.
    out->Reset();
  }
  const QString text = Trim(EvalValue(expression));
  if (text.isEmpty()) return;
  MediaState& media = Media();
  if (media.MusicTempo == 0) media.MusicTempo = 120;
  EngineMusicClock clock;
  // The lambda holds its own share of the output, so closing the shared one midway does not take
  // it from the performance.
  MusicPerformer performer(clock, [out](quint32 message) { out->ShortMessage(message); }, media.MusicTempo,
                           media.MusicInstrument);
  // the flag falls when the performance ends, also when a step of it fails; a
  // performance started by an event procedure inside another gives it back
  struct PlayingFlag {
    MusicState& m;
    const bool outer;
    explicit PlayingFlag(MusicState& s) : m(s), outer(s.Playing) {
      m.Playing = true;
      Media().MediaKind = MediaMusicText;
      Media().MediaPause = 0;
    }
    ~PlayingFlag() {
      m.Playing = outer;
      // An inner performance leaves the requests as they are, so a stop asked for while it plays
      // ends the outer one too.
      if (outer) return;
      // a media that an event procedure started meanwhile keeps its kind
      if (Media().MediaKind == MediaMusicText) Media().MediaKind = MediaNone;
      m.Paused = false;
      m.StopRequested = false;
    }
  } playing(m);
  performer.Perform(text);
}

void CmdPerform(StatementRecord& rec) { PlayMusicText(rec.WoArg); }

void StopMusic() {
  // Only sets a flag. The performer sees it after its current pump and sleep, also when paused,
  // and silences its notes before it returns.
  if (Music().Playing) Music().StopRequested = true;
}

// A pause with nothing playing is not kept.
void PauseMusic(bool paused) { Music().Paused = paused && Music().Playing; }

bool MusicPlaying() { return Music().Playing; }

}  // namespace kiv
