// Caches of what is derived from program texts alone (shapes of values,
// postfix forms, parsed lines and conditions). The engine object owns them;
// each file keeps its own under its own tag.
#pragma once
#include <memory>

#include "engine/engine.h"

namespace kiv {

template <class T>
T& EngineCache(const void* tag) {
  std::shared_ptr<void>& slot = KIV().TextCaches[tag];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

}  // namespace kiv

// The cache of type T of the current file; the engine object lives as long as
// the process, so the reference is found once.
#define KIV_TEXT_CACHE(...)                                                \
  ([]() -> __VA_ARGS__& {                                                  \
    static const char tag = 0;                                             \
    static __VA_ARGS__* const cache = &::kiv::EngineCache<__VA_ARGS__>(&tag); \
    return *cache;                                                         \
  }())
