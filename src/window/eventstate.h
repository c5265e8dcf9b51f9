// What the windows record for the queries beyond the engine object: the last
// input that reached a program window, the dropped files and the turtle's
// canvas (filled by the window, object and turtle parts of the engine).
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace kiv {

// The surface the turtle draws on, as the queries see it. The turtle part of
// the engine hands one over when a window or picture box becomes the canvas.
class TurtleCanvasView {
 public:
  virtual ~TurtleCanvasView() = default;
  // The drawing position, in the canvas's scale units.
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrent(double x, double y) {
    currentX_ = x;
    currentY_ = y;
  }
  // The colour number at (x, y) in the canvas's units; -1 outside the canvas.
  virtual qint32 Point(int x, int y) = 0;
  // The name under which the program knows the canvas (場所).
  virtual QString DisplayName() const = 0;
  // The picture of the turtle on the canvas.
  virtual bool SpriteVisible() const = 0;
  virtual void SetSpriteVisible(bool visible) = 0;

 private:
  double currentX_ = 0;
  double currentY_ = 0;
};

// The last mouse and key events of the program's windows. Positions are pixels.
struct InputStateRecord {
  int MouseX = 0;  // MousePos
  int MouseY = 0;
  int Button = 0;
  int KeyCode = 0;
  int Shift = 0;
  QString KeyName;
};

// Engine-wide records that the windows write and the queries read.
struct WindowEventState {
  InputStateRecord InputState;
  QString DroppedFiles;                   // names joined by ","
  // the turtle's drawing place, a widget that is a TurtleCanvasView; none until a canvas is set
  QPointer<QWidget> TurtleCanvas;
};
WindowEventState& EventState();

}  // namespace kiv
