// The turtle's state: the image that shows it on a window, its heading and
// its pen. The windows place and free the sprite; the turtle commands move it.
#pragma once
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVector>

namespace kiv {

struct TurtleState {
  QPointer<QObject> Sprite;  // TurtleSprite: the image that shows the turtle
  double Heading = 90;
  bool FollowsHeading = true;
  bool PenDown = true;
  unsigned PenColor = 0;  // black
  // TurtleImages: frame i turned 15·i° clockwise from up; empty until 出て
  QVector<QPixmap> Images;
  // the built-in picture turned to each of the 24 headings, each made on its
  // first use, so that a turn only changes which one the sprite shows
  QVector<QPixmap> BuiltInFrames;
};

TurtleState& Turtle();

}  // namespace kiv
