// Graphics and sound state that the engine resets and reads.
#pragma once
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVector>
#include <QString>

namespace kiv {

struct TurtleState {
  QPointer<QObject> Sprite;  // TurtleSprite: the image that shows the turtle
  double Heading = 90;
  bool FollowsHeading = true;
  bool PenDown = true;
  unsigned PenColor = 0;  // black
  // TurtleImages: frame i turned 15·i° clockwise from up; empty until 出て
  QVector<QPixmap> Images;
};

struct MediaState {
  bool Repeat = false;
  int MusicInstrument = 1;
  int MusicTempo = 0;  // beats per minute; 0 means 120 to the performer
};

TurtleState& Turtle();
MediaState& Media();
void ResetTurtle();
// 「再生中」, 「一時停止中」 or 「停止中」
QString GetMediaStatus();
void ReplayMedia();
void StopMedia();
// One command string of the media control interface; the reply text.
QString MciCommand(const QString& command);

}  // namespace kiv
