// Starting other programs and the desktop around them: no shell, no
// expansion; the program from PATH, then the current folder.
#pragma once
#include <QString>
#include <QStringList>

namespace kiv {

enum class LaunchFault { None, NotFound, NotProgram, Other };

struct LaunchResult {
  LaunchFault fault = LaunchFault::None;
  qint64 pid = 0;
  QString description;  // the system's words for an Other fault
};

// The path of the program a command names: a name with a "/" as a path,
// otherwise the first match in PATH, then the current folder. Empty when no
// such file exists; `exists` tells a file that is there but not executable.
QString FindProgram(const QString& name, bool* exists = nullptr);

// Starts the command line (split as a command line, quotes kept together)
// detached, standard input /dev/null, output and errors the engine's own.
LaunchResult LaunchProgram(const QString& commandLine);

// Waits until the process ends or `stop` says so, calling `round` about every
// 20 ms. False when the process could not be watched at all.
bool WaitForProcess(qint64 pid, bool (*stop)(), void (*round)());

// The desktop's opening of a document, folder or address; false when the
// file does not exist or nothing could open it.
bool OpenWithDesktop(const QString& target, bool* missing);

// Power and session: "poweroff", "reboot", "suspend", "hibernate" through
// systemctl; "logoff" through loginctl. Failures are silent.
void RunPowerCommand(const QString& action, bool force);

}  // namespace kiv
