#include "media/media.h"

#include "engine/errors.h"
#include "engine/subsystems.h"
#include "media/midiout.h"
#include "media/musictext.h"

namespace kiv {

TurtleState& Turtle() { return Subsystems().Turtle; }

MediaState& Media() { return Subsystems().Media; }

void ResetTurtle() {
  TurtleState& t = Turtle();
  t.Heading = 90;
  t.FollowsHeading = true;
  t.PenDown = true;
  t.PenColor = 0;
  Media().MusicInstrument = 1;
}

QString GetMediaStatus() { return QStringLiteral("停止中"); }
void ReplayMedia() {}
void StopMedia() {
  Media().Repeat = false;
  // a performance ends at its next pass; with nothing playing the MIDI output closes
  if (MusicPlaying()) StopMusic();
  else MidiOut::Close();
}

QString MciCommand(const QString& command) {
  // No media device is open in this engine yet: every command string is refused
  // the way the interface refuses a command for a device that is not open.
  const QString verb = command.trimmed().section(u' ', 0, 0).toLower();
  QString why = verb.isEmpty() ? QStringLiteral("コマンドが指定されていません。")
                               : QStringLiteral("指定されたデバイスは開かれていないか、認識されていません。");
  RaiseError(499, IconStop, why);
  return QString();
}

}  // namespace kiv
