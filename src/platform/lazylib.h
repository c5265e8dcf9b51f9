// A shared library opened on first use instead of by the loader at start-up:
// a library that only a few operations need, and whose dependency tree would
// otherwise be resolved at every start, is paid for only when it is used.
#pragma once
#include <mutex>
#include <string>

namespace kiv {

class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // True when the library is open; the first call opens it and its answer
  // stands for the life of the process. The library is never closed: its
  // functions may still be called from exit handlers.
  bool Open();

  // The address of an exported symbol, null when it or the library is missing.
  void* Symbol(const char* name);

  // Points `slot` at the named function; false (slot null) when it is missing.
  template <class F>
  bool Resolve(const char* name, F*& slot) {
    slot = reinterpret_cast<F*>(Symbol(name));
    return slot != nullptr;
  }

  // Why the last open or look-up failed; empty when nothing failed.
  const std::string& Error() const { return error_; }

 private:
  const char* soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kiv
