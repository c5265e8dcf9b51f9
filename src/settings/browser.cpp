#include "settings/browser.h"

#include <QMetaObject>
#include <QObject>

namespace kiv {

int BrowserVerb(QObject* browser, const QString& verb) {
  if (!browser) return -1;
  if (verb.contains(QStringLiteral("更新"))) {
    QMetaObject::invokeMethod(browser, "reload");
    return 0;
  }
  if (verb.contains(QStringLiteral("ホーム"))) {
    QMetaObject::invokeMethod(browser, "home");
    return 0;
  }
  return -1;
}

// Browser controls join the object registry with the window subsystem; until
// then no text names one.
QObject* FindBrowserObject(const QString& name) {
  (void)name;
  return nullptr;
}

}  // namespace kiv
