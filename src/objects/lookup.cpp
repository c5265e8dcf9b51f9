#include "objects/lookup.h"

namespace kiv {

bool ObjectExists(const QString& name) {
  (void)name;
  return false;  // no object registry yet: it answers here once windows and their objects exist
}

}  // namespace kiv
