// guihost NAME.kiv NAME.events: runs a program as kivscript does and plays
// the events script on its windows through Qt, one line whenever the program
// waits in 待機 outside any event procedure.
#include <QApplication>
#include <QFile>
#include <csignal>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "platform/notices.h"
#include "guihost/player.h"

namespace {

struct Args {
  int argc;
  char** argv;
  int code = 0;  // the process's exit code
};

// The host ends the process as kivscript does: at once in the normal build,
// through exit() after freeing the run's windows and the engine in the
// sanitizer build, so that its leak checker runs.
#ifdef KIVARO_SANITIZE
int EndProcess(int code) {
  kiv::ReleaseEngineState();
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}
#else
[[noreturn]] int EndProcess(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}
#endif

int RunHost(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  kiv::DropHeadlessNotices();
  // the web browser, if a program makes one, shares its GL contexts with the application
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setCursorFlashTime(0);
  kiv::KIVEngine& engine = kiv::KIV();
  engine.RunMode = 2;
  if (argc < 3) {
    std::fprintf(stderr, "usage: guihost NAME.kiv NAME.events\n");
    return EndProcess(2);
  }
  {
    kiv::EventPlayer player(QString::fromLocal8Bit(argv[2]));
    engine.RunFile(QString::fromLocal8Bit(argv[1]), 0, false);
    player.RunEnded();
  }
  return EndProcess(0);
}

void* HostThread(void* a) {
  Args* args = static_cast<Args*>(a);
  args->code = RunHost(args->argc, args->argv);
  return nullptr;
}

}  // namespace

// A deep stack, as kivscript has: the engine bounds its nesting by the stack limit.
int main(int argc, char** argv) {
  Args args{argc, argv, 0};
  const rlim_t wanted = rlim_t(512) << 20;
  struct rlimit rl;
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < wanted) {
    rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, rl.rlim_max);
    setrlimit(RLIMIT_STACK, &rl);
  }
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, wanted) != 0 ||
      pthread_create(&thread, &attr, HostThread, &args) != 0)
    return RunHost(argc, argv);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pthread_join(thread, nullptr);
  return args.code;
}
