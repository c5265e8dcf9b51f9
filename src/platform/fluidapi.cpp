/*
 * Loads the listed synth functions into one table on the first call and hands the table out only
 * if every one resolved.
 */
#include "platform/fluidapi.h"

#include "platform/lazylib.h"

namespace kiv {

namespace {

struct LoadedFluid {
  LazyLibrary lib{"libfluidsynth.so.3"};
  FluidApi api;
  bool ready = true;

  LoadedFluid() {
// The && ends the look-ups at the first miss, so later members stay null.
#define KIV_FLUID_RESOLVE(name) ready = ready && lib.Resolve(#name, api.name);
    KIV_FLUID_FUNCTIONS(KIV_FLUID_RESOLVE)
#undef KIV_FLUID_RESOLVE
  }
};

}  // namespace

const FluidApi* Fluid() {
  static const LoadedFluid loaded;
  return loaded.ready ? &loaded.api : nullptr;
}

}  // namespace kiv
