// Opens the window module the first time the engine calls one of its
// functions: fills the constants the executable holds for it and every
// forwarder's slot, then lets the module make the application a GUI one and
// the run's hidden main window.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/modules.h"

extern "C" {
extern void* kiv_window_slots[];
extern const char kiv_window_names[];
// pairs of (the executable's storage, its size), ended by a null pair
extern void* const kiv_window_constants[];
extern const char kiv_window_constant_names[];
void* kiv_window_resolve(long index) noexcept;
}

namespace {

[[noreturn]] void CannotOpen(const char* what) {
  const char* why = dlerror();
  std::fprintf(stderr, "kivscript: the window library cannot be opened (%s%s%s)\n", what, why ? ": " : "",
               why ? why : "");
  std::fflush(stderr);
  _exit(70);
}

// The names of a list ended by an empty one, in turn.
const char* NextName(const char* name) { return name + std::strlen(name) + 1; }

void OpenWindowModule() {
  const char* name = kiv_window_constant_names;
  for (void* const* held = kiv_window_constants; *held; held += 2, name = NextName(name)) {
    const void* from = kiv::ModuleSymbol("window", name);
    if (!from) CannotOpen(name);
    std::memcpy(held[0], from, reinterpret_cast<size_t>(held[1]));
  }
  name = kiv_window_names;
  for (void** slot = kiv_window_slots; *name; ++slot, name = NextName(name)) {
    void* target = kiv::ModuleSymbol("window", name);
    if (!target) CannotOpen(name);
    *slot = target;
  }
  auto open = reinterpret_cast<void (*)()>(kiv::ModuleSymbol("window", "kiv_window_open"));
  if (!open) CannotOpen("kiv_window_open");
  open();
}

}  // namespace

// The engine runs on one thread. A forwarder called while the module opens
// (from one of its static constructors) cannot be served yet.
void* kiv_window_resolve(long index) noexcept {
  static int state = 0;  // 0 closed, 1 opening, 2 open
  if (state == 1) CannotOpen("a forwarder was called while the module opened");
  if (state == 0) {
    state = 1;
    OpenWindowModule();
    state = 2;
  }
  return kiv_window_slots[index];
}
