// Shares of the engine's own objects (shapes, postfix forms, locals tables …).
// The engine runs on one thread, so a share counts without atomic operations:
// taking one in the statement loop costs no locked instruction.
#pragma once
#include <memory>
#include <utility>

namespace kiv {

template <class T>
using Shared = std::__shared_ptr<T, __gnu_cxx::_S_single>;

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
  return std::__make_shared<T, __gnu_cxx::_S_single>(std::forward<Args>(args)...);
}

}  // namespace kiv
