/*
 * Finds and starts programs, waits for their end, hands documents to the desktop and runs power
 * commands, without a shell in between. A command line is split into words, the first word is
 * resolved to an absolute path, and the detached start fills in a pid that the waiting loop can
 * then watch. The power commands resolve their tool by the same search.
 */
#include "platform/processes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/dialogs.h"

namespace kiv {

namespace {

// Folders carry the execute bit too, so being a regular file is asked as well.
bool Executable(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

// A desktop-independent wait: reap our own children, poll others by signal 0.
bool ProcessGone(qint64 pid, int pidfd) {
  // A pidfd turns readable when its process ends; the zero timeout makes this a look, not a wait.
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  // Signal 0 delivers nothing. Only ESRCH means gone: a refusal with EPERM still proves that the
  // process exists.
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString FindProgram(const QString& name, bool* exists) {
  if (exists) *exists = false;
  if (name.isEmpty()) return QString();
  QStringList candidates;
  if (name.contains(u'/')) {
    candidates << name;
  } else {
    for (const QString& dir : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts))
      candidates << dir + u'/' + name;
    candidates << QDir::currentPath() + u'/' + name;
  }
  for (const QString& c : candidates) {
    if (Executable(c)) return QFileInfo(c).absoluteFilePath();
    // A later candidate may still succeed, so `exists` can be true beside a found path;
    // LaunchProgram reads it only when the path is empty.
    if (exists && QFileInfo(c).isFile()) *exists = true;
  }
  return QString();
}

LaunchResult LaunchProgram(const QString& commandLine) {
  LaunchResult r;
  QStringList args = QProcess::splitCommand(commandLine);
  if (args.isEmpty()) {
    r.fault = LaunchFault::NotFound;
    return r;
  }
  bool exists = false;
  const QString program = FindProgram(args.takeFirst(), &exists);
  if (program.isEmpty()) {
    r.fault = exists ? LaunchFault::NotProgram : LaunchFault::NotFound;
    return r;
  }
  // what the program printed so far comes before what the started one prints
  std::fflush(stdout);
  std::fflush(stderr);
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setStandardInputFile(QProcess::nullDevice());
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  if (!p.startDetached(&r.pid)) {
    r.fault = LaunchFault::Other;
    r.description = p.errorString();
  }
  return r;
}

bool WaitForProcess(qint64 pid, bool (*stop)(), void (*round)()) {
  // Zero and negative numbers would address process groups in kill().
  if (pid <= 0) return false;
  // Where the kernel has no pidfd_open, the result is negative and ProcessGone polls by pid
  // instead.
  const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (pidfd < 0 && errno == ESRCH) return true;
  // `stop` is asked again after `round`, so a stop raised there is not followed by another sleep.
  while (!ProcessGone(pid, pidfd) && !stop()) {
    round();
    if (stop()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (pidfd >= 0) ::close(pidfd);
  return true;
}

bool OpenWithDesktop(const QString& target, bool* missing) {
  *missing = false;
  const QUrl asUrl(target, QUrl::StrictMode);
  // headless there is no desktop to open with: the open fails, though a missing file is still missing
  const bool desktop = !IsHeadless();
  // a scheme of two letters or more is an address; "C:" is no scheme
  if (asUrl.isValid() && asUrl.scheme().size() > 1 && !QFileInfo::exists(target))
    return desktop && QDesktopServices::openUrl(asUrl);
  if (!QFileInfo::exists(target)) {
    *missing = true;
    return false;
  }
  return desktop && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

void RunPowerCommand(const QString& action, bool force) {
  QString program = QStringLiteral("systemctl");
  QStringList args;
  if (action == QStringLiteral("logoff")) {
    program = QStringLiteral("loginctl");
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    args << QStringLiteral("terminate-session") << (session.isEmpty() ? QStringLiteral("self") : session);
  } else {
    args << action;
    // For systemctl, -i ignores inhibitor locks; logoff takes no notice of `force`.
    if (force) args << QStringLiteral("-i");
  }
  const QString path = FindProgram(program);
  if (path.isEmpty()) return;
  QProcess p;
  p.setStandardInputFile(QProcess::nullDevice());
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(path, args);
  p.waitForFinished(30000);
}

}  // namespace kiv
