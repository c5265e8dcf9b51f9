// Packed executables: the files behind an ELF image extracted into a new
// folder in the scratch folder, then removed.
#include <QDir>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/program_files.h"
#include "engine/program_formats.h"
#include "fuzzhost.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::ClearScratch();
  const QString path = fuzzhost::PutFile(QStringLiteral("packed"), fuzzhost::Bytes(data, size));
  kiv::ExtractAttachedFiles(path);
  // every extracted file lies in the material folder, inside the scratch folder
  const QString folder = kiv::KIV().MaterialFolder;
  if (!folder.isEmpty() && !QDir::cleanPath(folder).startsWith(QDir::cleanPath(fuzzhost::Scratch()))) std::abort();
  kiv::RemoveExtractedFiles();
  kiv::KIV().MaterialFolder.clear();
  return 0;
}
