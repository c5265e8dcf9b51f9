/*
 * Keeps the one hook table in a function-local static, built on first call.
 */
#include "window/windowhooks.h"

namespace kiv {

WindowHooks& WindowSide() {
  static WindowHooks hooks;
  return hooks;
}

}  // namespace kiv
