// The drives a drive list offers: the roots of the mounted file systems.
#pragma once
#include <QStringList>

namespace kiv {

// "/" first, then the other mounted device file systems by their mount folders.
QStringList MountRoots();

}  // namespace kiv
