// Caches of what is derived from program texts alone (shapes of values,
// postfix forms, parsed lines and conditions). The engine object owns them;
// each file keeps its own under its own tag.
#pragma once
#include <array>
#include <memory>

#include "engine/engine.h"

namespace kiv {

template <class T>
T& EngineCache(const void* tag) {
  Shared<void>& slot = KIV().TextCaches[tag];
  if (!slot) slot = MakeShared<T>();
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

namespace kiv {

// A small memo in front of a text-keyed cache: a text seen again in the same
// buffer (an argument text of a statement, a part of a shape) is found by its
// address, without hashing it. Each slot holds a copy of its text, so that
// buffer stays alive and a text changed since gets a buffer of its own (see
// IsSameText): an address that matches always means the same text. Long texts
// are not kept, so that no large value is held here.
template <class V, int N = 512>
class TextMemo {
 public:
  V* Find(const QString& text) {
    if (text.isEmpty() || text.size() > kLongest) return nullptr;
    Slot& s = slots_[SlotOf(text)];
    return IsSameText(s.text, text) ? &s.value : nullptr;
  }
  void Put(const QString& text, V value) {
    if (text.isEmpty() || text.size() > kLongest) return;
    Slot& s = slots_[SlotOf(text)];
    s.text = text;
    s.value = std::move(value);
  }

 private:
  static constexpr qsizetype kLongest = 2048;
  struct Slot {
    QString text;
    V value{};
  };
  static size_t SlotOf(const QString& t) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(t.constData());
    return size_t((a >> 4) ^ (a >> 13) ^ uintptr_t(t.size())) % N;
  }
  std::array<Slot, N> slots_;
};

}  // namespace kiv
