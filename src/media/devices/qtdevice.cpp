/*
 * Checks that the path is an existing file and that the media module is there, setting `error` if
 * not; otherwise the module opens the device and reports through `error`.
 */
#include "media/devices/qtdevice.h"

#include <QFileInfo>

#include "platform/mediamodule.h"
#include "platform/modules.h"

namespace kiv {

std::unique_ptr<MciDevice> OpenQtDevice(const QString& path, const QString& type, QWidget* parent, int& error) {
  if (!QFileInfo(path).isFile()) {
    error = MciFileNotFound;
    return nullptr;
  }
  const MediaModule* m = Module<MediaModule>("media");
  if (!m) {
    error = MciNoOutput;
    return nullptr;
  }
  return m->OpenQtDevice(path, type, parent, error);
}

}  // namespace kiv
