#include "platform/lazylib.h"

#include <dlfcn.h>

namespace kiv {

bool LazyLibrary::Open() {
  std::call_once(opened_, [this] {
    // every reference bound now: a library that cannot be completed fails
    // here, not in the middle of an operation
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      error_ = why ? why : soname_;
    }
  });
  return handle_ != nullptr;
}

void* LazyLibrary::Symbol(const char* name) {
  if (!Open()) return nullptr;
  dlerror();  // a null symbol is told from a missing one only by dlerror
  void* address = dlsym(handle_, name);
  if (const char* why = dlerror()) {
    error_ = why;
    return nullptr;
  }
  return address;
}

}  // namespace kiv
