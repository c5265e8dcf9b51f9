// The turtle's picture and pen position, as the system settings and the
// turtle commands change them.
#pragma once
#include <QPixmap>
#include <QString>

class QWidget;

namespace kiv {

// The built-in turtle frame of a heading (degrees counter-clockwise from the
// positive x axis): one of 24, 15° apart.
QPixmap TurtleFrame(double heading);

// Puts the frame of TurtleHeading on the sprite while TurtleFollowsHeading is
// set; nothing otherwise.
void UpdateTurtleImage();

// The frame (0 up, 6 right, 12 down, 18 left) that a heading shows.
int TurtleFrameIndex(double heading);

// Centres the sprite on x, y when it lies on that canvas.
void CentreSpriteOn(QWidget* canvas, double x, double y);

// Moves the pen of the canvas to x, y (pixels); on a window's canvas the
// sprite is centred there. Without a canvas that has a pen the step fails.
void TurtleMoveTo(double x, double y);

// "中央": the centre of the canvas; otherwise "x,y", each part evaluated.
void TurtleSetPosition(QString& text);

}  // namespace kiv
