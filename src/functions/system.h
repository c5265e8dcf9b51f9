// What the system and run-state queries read beyond the engine object: the
// last input that reached a program window, the dropped files, the last
// inter-program message and the turtle's canvas (filled by the window, object
// and turtle parts of the engine), and the Windows identity the version
// queries report.
#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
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

// The Windows identity reported on Linux: Windows XP (NT family, 5.1, build 2600).
struct WindowsIdentity {
  int PlatformId;  // 0 Win32s, 1 the Windows 95 family, 2 the NT family
  int Major;
  int Minor;
  int Build;
};
inline constexpr WindowsIdentity EmulatedWindows{2, 5, 1, 2600};

// The revision part of the engine's version (Kivaroのバージョン gives 1.64.<revision>).
inline constexpr int EngineRevision = 1;

// "Windows " and the kind of a platform id and version ("Windows XP" for 2,
// 5, 1); the empty text for a platform id other than 1 and 2.
QString WindowsKindName(int platformId, int major, int minor);
// The major version, ".", the minor version read as a decimal number, plus
// 1000 times the platform id: 2005.1 for XP, 1004.1 for 98.
float GetWinVersionNumber();
// The platform id of the reported identity.
int GetPlatformId();

// The path of the engine's executable file.
QString EngineExecutable();
// True when a process other than `exceptPid` runs the executable file `exe`
// (compared after resolving links).
bool OtherProcessRuns(const QString& exe, qint64 exceptPid);

// The colour of hue, luminance and saturation on the 0..240 scale, as a colour
// number (red in the low byte). Components beyond the scale are clamped.
qint32 HlsToRgb(int hue, int luminance, int saturation);

// The file names of a command line: cut at blanks outside double quotes, a
// name in double quotes loses them.
QStringList CommandLineFiles(const QString& commandLine);

}  // namespace kiv
