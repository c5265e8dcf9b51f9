#include "platform/drives.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace kiv {

// Kernel and memory file systems and single-file mounts are no drives.
QStringList MountRoots() {
  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    if (!v.isValid() || roots.contains(root) || !v.device().startsWith("/dev/")) continue;
    if (!QFileInfo(root).isDir()) continue;
    roots << root;
  }
  return roots;
}

}  // namespace kiv
