// Opens the engine's modules (see platform/moduleentry.h) on first use.
#pragma once
#include "platform/moduleentry.h"

namespace kiv {

// The entry `kiv_module_<name>` of libkiv<name>.so, found beside the engine or
// in the folder it was built in; opened once, and called once with the
// engine's services. Null when the module is missing or does not load.
const void* ModuleTable(const char* name);

// The module's table of functions, as its own type.
template <typename Table>
const Table* Module(const char* name) {
  return static_cast<const Table*>(ModuleTable(name));
}

// The named symbol of libkiv<name>.so (opened as above); null when missing.
void* ModuleSymbol(const char* name, const char* symbol);

}  // namespace kiv
