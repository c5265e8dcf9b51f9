// Picture bytes as 絵 and the picture functions load them: BMP, PNG, JPEG,
// GIF, ICO and CUR by their content (metafiles have a target of their own).
#include "fuzzhost.h"
#include "media/metafiles.h"
#include "media/pictures.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzzhost::Bytes(data, size);
  if (kiv::IsWmf(bytes) || kiv::IsEmf(bytes)) return -1;  // not kept in the corpus
  kiv::DecodePictureBytes(bytes);
  return 0;
}
