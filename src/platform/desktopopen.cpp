// Opening a document or an address with the desktop's own program.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/dialogs.h"
#include "platform/processes.h"

namespace kiv {

bool OpenWithDesktop(const QString& target, bool* missing) {
  *missing = false;
  const QUrl asUrl(target, QUrl::StrictMode);
  // headless there is no desktop to open with: the open fails, though a missing file is still missing
  const bool desktop = !IsHeadless();
  // a scheme of two letters or more is an address; "C:" is no scheme
  if (asUrl.isValid() && asUrl.scheme().size() > 1 && !QFileInfo::exists(target))
    return desktop && QDesktopServices::openUrl(asUrl);
  if (!QFileInfo::exists(target)) {
    *missing = true;
    return false;
  }
  return desktop && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

}  // namespace kiv
