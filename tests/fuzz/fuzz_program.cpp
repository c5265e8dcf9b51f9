// Program text, read as a program file, prepared and run headless in the
// scratch folder. Starting programs, the power and shell commands and external
// code (DLL calls, plug-ins) are refused by the protection switches held on;
// the kernel keeps writes inside the scratch folder and refuses starting
// programs and TCP connections; each run is stopped after half a second.
#include <QTimer>
#include <cstdio>

#include "engine/engine.h"
#include "engine/protection.h"
#include "fuzzhost.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!fuzzhost::Start(argc, argv, true)) {
    std::fprintf(stderr, "fuzz_program: the kernel refuses to confine this process (no Landlock): not run\n");
    std::exit(2);
  }
  kiv::HoldProtectionSwitches({2, 3});  // processes, the power and shell commands; external code
  kiv::KIV().RunMode = 2;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::ClearScratch();
  const QString path = fuzzhost::PutFile(QStringLiteral("program.kiv"), fuzzhost::Bytes(data, size));
  kiv::KIVEngine& e = kiv::KIV();
  // the loops and waits let the timer in; a statement that never does is a hang worth a report
  QTimer budget;
  budget.setSingleShot(true);
  QObject::connect(&budget, &QTimer::timeout, [&e] { e.DoStop(); });
  budget.start(500);
  e.RunFile(path, 0, false);
  return 0;
}
