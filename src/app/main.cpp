// kivscript: runs a program of the language.
//   kivscript /run program.kiv     kivscript program.kiv     kivscript
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/program_files.h"
#include "engine/textkit.h"
#include "menus/comdlg.h"
#include "platform/dialogs.h"

namespace {

// Deeply recursive programs need a deep C++ stack; the main thread's stack is
// fixed when the process starts, so the limit is raised and the engine started
// once more.
void EnsureDeepStack(char** argv) {
  const rlim_t wanted = rlim_t(512) << 20;
  struct rlimit rl;
  if (getrlimit(RLIMIT_STACK, &rl) != 0) return;
  if (std::getenv("KIVARO_STACK_RAISED")) {
    unsetenv("KIVARO_STACK_RAISED");  // programs this one starts raise their own
    return;
  }
  if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur >= wanted) return;
  rlim_t target = rl.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, rl.rlim_max);
  if (target <= rl.rlim_cur) return;
  rl.rlim_cur = target;
  if (setrlimit(RLIMIT_STACK, &rl) != 0) return;
  setenv("KIVARO_STACK_RAISED", "1", 1);
  execv("/proc/self/exe", argv);
}

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  EnsureDeepStack(argv);
  if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  using namespace kiv;
  KIVEngine& engine = KIV();
  engine.RunMode = 2;

  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  const QString commandLine = parts.join(u' ');
  const QString exeName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toUpper();

  if (commandLine.left(5).toLower() == QStringLiteral("/run ") || commandLine.toLower() == QStringLiteral("/run")) {
    engine.RunFile(commandLine.mid(5), 0, false);
  } else if (exeName == QStringLiteral("KIVSCRIPT")) {
    if (!commandLine.isEmpty()) {
      engine.RunFile(commandLine, 0, false);
    } else {
      NarComdlgService& dlg = NarComdlg();
      dlg.DialogTitle = QStringLiteral("Kivaroプログラムを指定して実行");
      dlg.Filter = QStringLiteral("Kivaroファイル|*.kiv|");
      dlg.ShowOpen(QString(), QString());
      if (!dlg.Cancel) {
        if (engine.ProgramPath.isEmpty()) engine.ProgramPath = dlg.FileName;
        engine.RunFile(engine.ProgramPath, 0, false);
      }
    }
  } else {
    // a packed executable: the program and its files follow the engine's image
    engine.CommandLineText = commandLine;
    engine.RunMode = 3;
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    QString exe = self.symLinkTarget().isEmpty() ? QString::fromLocal8Bit(argv[0]) : self.symLinkTarget();
    engine.ProgramPath = exe;
    QString program = ExtractWithProgress(exe);
    if (!program.isEmpty()) engine.RunFile(program, 0, false);
    RemoveExtractedFiles();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(0);
}
