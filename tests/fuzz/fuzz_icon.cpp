// Icons out of files: an .ico or .cur file, or the icon resources of a
// Windows executable, by index and by resource id.
#include "fuzzhost.h"
#include "media/pictures.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzzhost::Bytes(data, size);
  const QString path = fuzzhost::PutFile(QStringLiteral("input.ico"), bytes);
  kiv::FileIcons icons;
  kiv::ExtractFileIcons(path, 0, icons);
  if (bytes.startsWith("MZ")) {
    kiv::ExtractFileIcons(path, 1, icons);
    kiv::ExtractFileIcons(path, -1, icons);
  }
  return 0;
}
