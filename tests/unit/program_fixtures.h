// Program files made byte by byte for the tests.
#pragma once
#include <QByteArray>

namespace fixtures {

// The smallest ELF image: a 64-bit little-endian header with no segments or
// sections, as the packed-program reader needs it before its block.
inline QByteArray ElfHeaderOnly() {
  QByteArray h(64, '\0');
  h.replace(0, 4, "\x7f" "ELF");
  h[4] = 2;
  h[5] = 1;
  h[6] = 1;
  h[52] = 64;  // e_ehsize
  return h;
}

}  // namespace fixtures
