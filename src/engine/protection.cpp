#include "engine/protection.h"

namespace kiv {

void LoadProtectionSetting() {}
bool CheckPermission(int category, const QString& what) {
  (void)category;
  (void)what;
  return true;
}

}  // namespace kiv
