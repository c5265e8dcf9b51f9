// What the engine and its modules share. A part of the engine that needs a
// large library (Qt Multimedia and TagLib, libarchive, the metafile
// libraries, Xlib) is built as a module of its own and opened on first use,
// so a program that never plays a sound or opens an archive never loads
// those libraries. A module exports one entry, `kiv_module_<name>`, that takes
// the engine's services below and returns its table of functions.
#pragma once
#include <QByteArray>
#include <QString>

namespace kiv {

// What a module may ask of the engine that loaded it.
struct ModuleHost {
  void (*PumpMessages)();
  QString (*FromCp932)(const QByteArray& bytes);
  bool (*IsHeadless)();
};

}  // namespace kiv

// Defines a module's entry, returning `table` (a static object of the module).
// The entry has the one type the engine calls every entry through.
#define KIVARO_MODULE_ENTRY(name, Table, table)                                                   \
  extern "C" __attribute__((visibility("default"))) const void* kiv_module_##name(const kiv::ModuleHost* host) { \
    kiv::mod::Host = host;                                                                         \
    return static_cast<const Table*>(&(table));                                                    \
  }

namespace kiv::mod {
// The engine's services, set by the entry before any function of the table runs.
inline const ModuleHost* Host = nullptr;
}  // namespace kiv::mod
