#include "objects/plugin.h"

#include "engine/errors.h"

namespace kiv {

KivPluginObject::KivPluginObject(QObject* owner, KivWindow* window) : KivObject(owner, QString(), -1, window) {}

bool KivPluginObject::MakeControlObj(const QString& classText) {
  // no plug-in library can be loaded yet: the library of the class is missing
  const qsizetype dot = classText.indexOf(u'.');
  RaiseError(606, IconStop, dot < 0 ? classText : classText.left(dot));
  return false;
}

void KivPluginObject::NotifyPanelChanged() {
  QObject* inner = InnerObject.data();
  // asked first, so a plug-in without the call leaves no warning behind
  if (!inner || inner->metaObject()->indexOfMethod("SetKIVObject()") < 0) return;
  QMetaObject::invokeMethod(inner, "SetKIVObject", Qt::DirectConnection);
}

KivObject* GetPluginObj(const QString& name) {
  (void)name;
  return nullptr;
}

}  // namespace kiv
