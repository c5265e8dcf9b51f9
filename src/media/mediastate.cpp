/*
 * Plays, pauses, stops and reports on the one current medium, whose kind is kept in the shared
 * MediaState. The kind picks the route: command strings to the interpreter, the MP3 library
 * object, or the performer of music text. RepeatPoll ties status and replay together and has to be
 * called again and again for repetition to work. StopMedia sets the kind back to MediaNone, so
 * pausing or replaying afterwards reaches no device. The MIDI title reader stands apart and works
 * on a file's bytes without that state.
 */
#include "media/mediastate.h"

#include <QFile>
#include <QFileInfo>

#include "engine/errors.h"
#include "engine/subsystems.h"
#include "media/mci.h"
#include "media/midiout.h"
#include "media/mp3lib.h"
#include "media/musictext.h"
#include "platform/codepage.h"

namespace kiv {

MediaState& Media() { return KIV_SUBSYSTEM_STATE(MediaState); }

void ResetTurtle() {
  TurtleState& t = Turtle();
  t.Heading = 90;
  t.FollowsHeading = true;
  t.PenDown = true;
  t.PenColor = 0;
  Media().MusicInstrument = 1;
}

namespace {

// The command strings below spell this alias out, so a new name has to be changed in them too.
const QString kAlias = QStringLiteral("kivmedia");

bool OnInterpreter(int kind) {
  return kind == MediaMidi || kind == MediaVideo || kind == MediaMp3Mci || kind == MediaWave;
}

QString StatusWord(const QString& mode) {
  if (mode == QStringLiteral("playing")) return QStringLiteral("再生中");
  if (mode == QStringLiteral("paused")) return QStringLiteral("一時停止中");
  if (mode == QStringLiteral("stopped")) return QStringLiteral("停止中");
  // Other words, such as "not ready", and the empty answer of a failed command pass through
  // unchanged.
  return mode;
}

QString LibraryStatus() {
  MediaState& m = Media();
  int seconds = 0;
  // No library object counts as state 0, stopped. State also fills in the seconds, which are not
  // needed here.
  switch (m.Mp3 ? m.Mp3->State(seconds) : 0) {
    case 0: return QStringLiteral("停止中");
    case 1: return QStringLiteral("再生中");
    case 2: return QStringLiteral("一時停止中");
  }
  return QString();
}

}  // namespace

QString GetMediaStatus() {
  const int kind = Media().MediaKind;
  if (kind == MediaCd) return StatusWord(MciCommand(QStringLiteral("status cdaudio mode")));
  // Goes through MciCommand, so a device that is not open raises message 499 here;
  // QuietMediaStatus gives an empty text instead.
  if (OnInterpreter(kind)) return StatusWord(MciCommand(QStringLiteral("status kivmedia mode")));
  if (kind == MediaMp3Library) return LibraryStatus();
  return QString();
}

QString QuietMediaStatus() {
  const int kind = Media().MediaKind;
  if (OnInterpreter(kind)) return StatusWord(MciQuietMode(kAlias));
  if (kind == MediaMp3Library) return LibraryStatus();
  // The CD and performed music end here with an empty text, so RepeatPoll does not restart them.
  return QString();
}

void RepeatPoll() {
  // The text must be exactly the stopped word: a paused medium or an alias that is not open is
  // left alone.
  if (Media().MediaRepeat && QuietMediaStatus() == QStringLiteral("停止中")) ReplayMedia();
}

void ReplayMedia() {
  MediaState& m = Media();
  if (m.MediaKind == MediaCd) MciSend(QStringLiteral("play cdaudio"));
  else if (OnInterpreter(m.MediaKind)) MciSend(QStringLiteral("play kivmedia from 0"));
  else if (m.MediaKind == MediaMp3Library && m.Mp3LibraryReady && m.Mp3) {
    m.Mp3->Stop();
    m.Mp3->Play();
  }
  m.MediaPause = 0;
}

void PauseMedia() {
  MediaState& m = Media();
  if (m.MediaPause == 1) return;
  // MediaPause is 0 while running and 2 while paused, so a second call resumes. The value 1, left
  // by a stop, returned above.
  const bool pause = m.MediaPause == 0;
  switch (m.MediaKind) {
    case MediaCd: MciSend(pause ? QStringLiteral("pause cdaudio") : QStringLiteral("resume cdaudio")); break;
    case MediaMp3Library:
      if (m.Mp3) pause ? m.Mp3->Pause() : m.Mp3->Restart();
      break;
    case MediaMusicText: PauseMusic(pause); break;  // the performer holds until 再開
    case MediaNone: return;
    default: MciSend(pause ? QStringLiteral("pause kivmedia") : QStringLiteral("resume kivmedia")); break;
  }
  m.MediaPause = pause ? 2 : 0;
}

void ResumeMedia() {
  MediaState& m = Media();
  switch (m.MediaKind) {
    case MediaCd: MciSend(QStringLiteral("play cdaudio")); break;
    // Sent without "from", so the device gets -1 for both ends and no written start.
    case MediaMidi: MciSend(QStringLiteral("play kivmedia")); break;
    case MediaVideo:
    case MediaMp3Mci:
    case MediaWave: MciSend(QStringLiteral("resume kivmedia")); break;
    case MediaMp3Library:
      if (m.Mp3) m.Mp3->Restart();
      break;
    case MediaMusicText: PauseMusic(false); break;
  }
  m.MediaPause = 0;
}

void StopMedia() {
  MediaState& m = Media();
  switch (m.MediaKind) {
    case MediaNone:
      // the MIDI output that a performance left open closes when nothing plays
      if (MidiOut::Handle() != 0) MidiOut::Close();
      m.MediaRepeat = false;
      return;
    case MediaCd:
      MciSend(QStringLiteral("stop cdaudio wait"));
      MciSend(QStringLiteral("close cdaudio"));
      m.MediaPause = 1;
      break;
    case MediaMp3Library:
      if (m.Mp3LibraryReady && m.Mp3) {
        // Cleared along with the stop, so ReplayMedia does not call Play on a closed library and a
        // second stop skips this block.
        m.Mp3LibraryReady = false;
        m.Mp3->Stop();
        m.Mp3->Close();
      }
      break;
    case MediaMusicText:  // the performer ends at its next pass
      StopMusic();
      m.MediaPause = 1;
      break;
    default:
      // The close frees the alias; without it the next open under kivmedia would be refused with
      // MciAliasInUse. Errors from both commands are ignored.
      MciSend(QStringLiteral("stop kivmedia wait"));
      MciSend(QStringLiteral("close kivmedia"));
      m.MediaPause = 1;
      break;
  }
  m.MediaRepeat = false;
  m.MediaKind = MediaNone;
}

void ReleaseMedia() {
  MediaState& m = Media();
  // Closes the devices under all aliases, including those a program opened with its own command
  // strings.
  MciCloseAll();
  m.SystemSound.reset();
  if (m.Mp3) m.Mp3->Close();
  m.Mp3LibraryReady = false;
}

QString FormatMinSec(qint64 seconds) {
  auto twoDigits = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
  // Minutes are not carried into hours: 65 gives 01:05 and 3725 gives 62:05.
  return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

namespace {

// The Standard MIDI File inside a RIFF MIDI file (.rmi): its "data" chunk.
QByteArray UnwrapRiffMidi(const QByteArray& file) {
  // Other files are returned unchanged, so a plain .mid takes the same path.
  if (!file.startsWith("RIFF") || file.mid(8, 4) != "RMID") return file;
  for (qsizetype at = 12; at + 8 <= file.size();) {
    const quint32 size = quint8(file[at + 4]) | quint8(file[at + 5]) << 8 | quint8(file[at + 6]) << 16 |
                         quint32(quint8(file[at + 7])) << 24;
    if (file.mid(at, 4) == "data") return file.mid(at + 8, size);
    // Chunks start at even offsets: a chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + qsizetype(size) + (size & 1);
  }
  return QByteArray();
}

}  // namespace

QString ReadMidiTitle(const QString& path) {
  QFile f(path);
  // a title is looked for in the first track's first 5000 bytes only
  constexpr qint64 kLargest = 64 << 20;
  // The size is tested before readAll, so a file above 64 MiB is not loaded into memory.
  if (!f.open(QIODevice::ReadOnly) || f.size() > kLargest) return QString();
  const QByteArray bytes = UnwrapRiffMidi(f.readAll());
  const qint64 fileLength = bytes.size();
  if (fileLength <= 20) return QString();
  if (!bytes.startsWith("MThd")) return QStringLiteral("MIDIファイルではありません");
  // The header takes 14 bytes: tag, length and 6 bytes of data. The track's tag is thus at 14, its
  // length at 18 and its events at 22.
  if (bytes.mid(14, 4) != "MTrk") return QStringLiteral("トラックが見つかりません");
  // The length is stored high byte first: 00 00 01 2C gives 300.
  const qint64 L = qint64(quint8(bytes[18])) << 24 | quint8(bytes[19]) << 16 | quint8(bytes[20]) << 8 | quint8(bytes[21]);
  if (L > fileLength - 20 || L < 0 || 22 + L > fileLength) return QString();
  const QByteArray track = bytes.mid(22, L);
  // The 2 keeps track[i + 1] inside the track; with a length of 0 or 1 the loop does not run.
  const qint64 last = qMin<qint64>(L, 5000) - 2;
  for (qint64 i = 0; i <= last; ++i) {
    const quint8 a = quint8(track[i]), b = quint8(track[i + 1]);
    // Looks for FF 03 (track name) or FF 01 (text) byte by byte, without stepping through the
    // events. The first match decides the result, even an empty one.
    if (a != 255 || (b != 3 && b != 1)) continue;
    if (i + 2 >= L) return QString();
    qint64 n = quint8(track[i + 2]), start = i + 3;
    if (n >= 128) {
      if (i + 3 >= L) return QString();
      // A first byte of 128 or more means a second length byte follows: 81 10 gives 1 * 128 + 16 =
      // 144, and the text starts one byte later.
      n = (n - 128) * 128 + quint8(track[i + 3]);
      start = i + 4;
    }
    if (n > L - i - 2 || start + n > L) return QString();
    return FromCp932(track.mid(start, n));
  }
  return QString();
}

}  // namespace kiv
