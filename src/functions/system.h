// What the system queries know of the machine: the Windows identity the
// version queries report, the engine's executable, colours by hue and the
// files of a command line.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kiv {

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
