// The turtle's picture and pen position, as the system settings and the
// turtle commands change them.
#pragma once
#include <QPixmap>
#include <QString>

namespace kiv {

// The built-in turtle frame of a heading (degrees counter-clockwise from the
// positive x axis): one of 24, 15° apart.
QPixmap TurtleFrame(double heading);

// Puts the frame of TurtleHeading on the sprite while TurtleFollowsHeading is
// set; nothing otherwise.
void UpdateTurtleImage();

// Moves the pen of the canvas to x, y (pixels); on a window's canvas the
// sprite is centred there. Without a canvas that has a pen the step fails.
void TurtleMoveTo(double x, double y);

// "中央": the centre of the canvas; otherwise "x,y", each part evaluated.
void TurtleSetPosition(QString& text);

}  // namespace kiv
