#include "fuzzhost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/dialogs.h"

namespace fuzzhost {

namespace {

QString g_root;     // the run's own folder: the scratch folder and the runtime folder
QString g_scratch;  // what one input may fill; emptied before the next

// The kernel's access bits (Landlock ABI 1 to 4), named here so that older
// kernel headers do.
constexpr uint64_t kExecute = 1ull << 0, kWriteFile = 1ull << 1, kRemoveDir = 1ull << 4,
                   kRemoveFile = 1ull << 5, kMakeChar = 1ull << 6, kMakeDir = 1ull << 7, kMakeReg = 1ull << 8,
                   kMakeSock = 1ull << 9, kMakeFifo = 1ull << 10, kMakeBlock = 1ull << 11, kMakeSym = 1ull << 12,
                   kRefer = 1ull << 13, kTruncate = 1ull << 14;
constexpr uint64_t kBindTcp = 1ull << 0, kConnectTcp = 1ull << 1;

bool AllowBeneath(int ruleset, const QString& path, uint64_t access) {
  const int fd = open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  landlock_path_beneath_attr rule{};
  rule.allowed_access = access;
  rule.parent_fd = fd;
  const bool ok = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
  close(fd);
  return ok;
}

// Every folder libFuzzer writes in: the corpus folders it is given, the
// folder of its artifacts and the working folder (its default artifact prefix).
QStringList FuzzerFolders(int argc, char** argv) {
  QStringList folders{QDir::currentPath()};
  for (int i = 1; i < argc; ++i) {
    const QString arg = QFile::decodeName(argv[i]);
    QString path;
    if (!arg.startsWith(u'-')) path = arg;
    else if (arg.startsWith(QStringLiteral("-artifact_prefix="))) path = arg.mid(17);
    else if (arg.startsWith(QStringLiteral("-exact_artifact_path="))) path = arg.mid(21);
    else continue;
    const QFileInfo info(path);
    folders << (info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  }
  return folders;
}

// Writes beneath the given folders only, no program started but the
// sanitizers' symbolizer, no TCP connection (on kernels that filter them).
bool Confine(const QStringList& writable) {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  uint64_t fs = kExecute | kWriteFile | kRemoveDir | kRemoveFile | kMakeChar | kMakeDir | kMakeReg | kMakeSock |
                kMakeFifo | kMakeBlock | kMakeSym;
  if (abi >= 2) fs |= kRefer;
  if (abi >= 3) fs |= kTruncate;
  struct {
    uint64_t fs, net;
  } attr{fs, abi >= 4 ? kBindTcp | kConnectTcp : 0};
  const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, abi >= 4 ? sizeof attr : sizeof attr.fs, 0));
  if (ruleset < 0) return false;
  bool ok = true;
  for (const QString& folder : writable) ok = AllowBeneath(ruleset, folder, fs & ~kExecute) && ok;
  AllowBeneath(ruleset, QStringLiteral("/dev/null"), kWriteFile | (abi >= 3 ? kTruncate : 0));
  // the symbolizer and the dynamic loader that starts it
  for (const char* program : {"/usr/bin/llvm-symbolizer", "/lib64/ld-linux-x86-64.so.2"}) {
    const QString file = QFileInfo(QString::fromLatin1(program)).canonicalFilePath();
    if (!file.isEmpty()) AllowBeneath(ruleset, file, kExecute);
  }
  ok = ok && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(ruleset);
  return ok;
}

void RemoveRoot() {
  if (!g_root.isEmpty()) QDir(g_root).removeRecursively();
}

// Everything the engine reads from the environment points into the run's
// folder, and nothing reaches a display, a sound card, a printer or a server.
void QuietEnvironment() {
  const QByteArray root = QFile::encodeName(g_root);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("TMPDIR", (root + "/work").constData(), 1);
  setenv("HOME", (root + "/work").constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/work/config").constData(), 1);
  setenv("XDG_DATA_HOME", (root + "/work/data").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/run").constData(), 1);
  setenv("KIVARO_REGISTRY", (root + "/work/registry.reg").constData(), 1);
  setenv("KIVARO_PRINT_DIR", (root + "/work").constData(), 1);
  setenv("KIVARO_ANSWERS", "", 1);
  setenv("KIVARO_AUDIO", "null", 1);
  setenv("KIVARO_MIDI", "print", 1);
  setenv("CUPS_SERVER", (root + "/run/no-cups").constData(), 1);
  for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    setenv(proxy, "http://127.0.0.1:9", 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
}

}  // namespace

bool Start(int* argc, char*** argv, bool confine) {
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/kivaro-fuzz.XXXXXX"));
  if (!mkdtemp(pattern.data())) {
    std::perror("kivaro fuzz: no scratch folder");
    std::exit(1);
  }
  g_root = QFile::decodeName(pattern);
  g_scratch = g_root + QStringLiteral("/work/");
  QDir().mkpath(g_scratch);
  QDir().mkpath(g_root + QStringLiteral("/run"));
  QFile::setPermissions(g_root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  std::atexit(RemoveRoot);
  QuietEnvironment();
  // before any thread starts: the kernel's rules bind the threads made afterwards
  bool confined = true;
  if (confine) confined = Confine(FuzzerFolders(*argc, *argv) << g_root);
  static int appArgc = 1;
  static char name[] = "kivaro-fuzz";
  static char* appArgv[] = {name, nullptr};
  new QApplication(appArgc, appArgv);
  kiv::ReloadAnswers();
  return confined;
}

const QString& Scratch() { return g_scratch; }

void ClearScratch() {
  QDir::setCurrent(g_scratch);
  QDir dir(g_scratch);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (entry.isDir() && !entry.isSymLink()) QDir(entry.absoluteFilePath()).removeRecursively();
    else QFile::remove(entry.absoluteFilePath());
  }
}

QString PutFile(const QString& name, const QByteArray& bytes) {
  const QString path = g_scratch + name;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

}  // namespace fuzzhost
