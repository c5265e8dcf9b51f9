// What every fuzz target shares: a headless application, a scratch folder of
// its own, and the bytes of an input handed over as a file where a reader
// takes a path.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzhost {

// Once per process: the offscreen application, a new scratch folder (also the
// temporary folder, home and configuration folder of the engine) and the
// engine's quiet settings. With confine, writes outside the scratch folder and
// libFuzzer's own folders, starting programs and network connections are
// refused by the kernel from then on (false when it cannot refuse them).
bool Start(int* argc, char*** argv, bool confine = false);

// The scratch folder, ending in "/".
const QString& Scratch();
// Removes everything the last input left in the scratch folder.
void ClearScratch();
// Writes the bytes into the scratch folder under `name`; its full path.
QString PutFile(const QString& name, const QByteArray& bytes);

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzzhost
