// Compiled program files (.kvx): read and decoded into program text.
#include "engine/program_files.h"
#include "fuzzhost.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzhost::PutFile(QStringLiteral("program.kvx"), fuzzhost::Bytes(data, size));
  kiv::ReadCompiledProgram(path);
  return 0;
}
