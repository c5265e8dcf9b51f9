// Windows metafiles (WMF, placeable or plain, and EMF) drawn into pictures.
#include "fuzzhost.h"
#include "media/metafiles.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::RenderMetafile(fuzzhost::Bytes(data, size));
  return 0;
}
