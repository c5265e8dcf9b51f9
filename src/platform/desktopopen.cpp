// Opening a document or an address with the desktop's own program.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/processes.h"

namespace kiv {

bool OpenWithDesktop(const QString& target, bool* missing) {
  *missing = false;
  const QUrl asUrl(target, QUrl::StrictMode);
  // a scheme of two letters or more is an address; "C:" is no scheme
  if (asUrl.isValid() && asUrl.scheme().size() > 1 && !QFileInfo::exists(target))
    return QDesktopServices::openUrl(asUrl);
  if (!QFileInfo::exists(target)) {
    *missing = true;
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

}  // namespace kiv
