// kivscript: runs a program of the language.
//   kivscript /run program.kiv     kivscript program.kiv     kivscript
#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/program_files.h"
#include "engine/textkit.h"
#include "objects/comdlg.h"
#include "platform/dialogs.h"
#include "platform/notices.h"

namespace {

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The end of the process once the run has ended. The windows and the engine
// stay as they are; the sanitizer build frees them and returns instead, so
// that the process ends through exit() and its leak checker runs.
#ifdef KIVARO_SANITIZE
void EndProcess() {
  kiv::ReleaseEngineState();
  delete QCoreApplication::instance();
  std::fflush(stdout);
  std::fflush(stderr);
}
#else
[[noreturn]] void EndProcess() {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(0);
}
#endif

// Everything the process does, on the thread that Qt takes for its main one.
void RunEngine(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  kiv::DropHeadlessNotices();
  // no GL context shared by all: the first browser makes it (platform/browserload)
  // Each pump repaints a little, mostly where the last one did. Through
  // shared memory the X connection waits for the server to have read the
  // last repaint before the next may paint there, a round trip per pump;
  // sent as requests, the pixels need none. The program's own processes get
  // the environment as it was.
  const bool shmChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
  if (!shmChosen) qputenv("QT_XCB_NO_MITSHM", "1");
  new QApplication(argc, argv);
  if (!shmChosen) qunsetenv("QT_XCB_NO_MITSHM");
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
      auto& dlg = NarComdlg();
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
  EndProcess();
}

struct EngineStart {
  int argc;
  char** argv;
};

void* EngineThread(void* start) {
  RunEngine(static_cast<EngineStart*>(start)->argc, static_cast<EngineStart*>(start)->argv);
  return nullptr;
}

// Deeply recursive programs need a deep C++ stack, and the main thread's is
// fixed when the process starts. The engine bounds its nesting by the stack
// limit, so the limit is raised and the engine runs on a thread whose stack is
// at least that large. Without such a thread the limit goes back to what the
// main thread was started with.
bool StartEngineThread(EngineStart* start, pthread_t* thread) {
  const rlim_t wanted = rlim_t(512) << 20;
  struct rlimit original;
  if (getrlimit(RLIMIT_STACK, &original) != 0) return false;
  struct rlimit rl = original;
  if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < wanted) {
    rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, rl.rlim_max);
    if (setrlimit(RLIMIT_STACK, &rl) != 0) rl = original;
  }
  const size_t size = rl.rlim_cur == RLIM_INFINITY ? wanted : std::max(wanted, rl.rlim_cur);
  pthread_attr_t attr;
  bool started = false;
  if (pthread_attr_init(&attr) == 0) {
    started = pthread_attr_setstacksize(&attr, size) == 0 &&
              pthread_create(thread, &attr, EngineThread, start) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) setrlimit(RLIMIT_STACK, &original);
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  EngineStart start{argc, argv};
  pthread_t thread;
  if (!StartEngineThread(&start, &thread)) {
    RunEngine(argc, argv);
    return 0;
  }
  // signals sent to the process reach the engine's thread, as if it were the only one
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pthread_join(thread, nullptr);
  return 0;
}
