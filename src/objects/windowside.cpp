/*
 * Makes the named wrapper of a control plug-in and passes panel changes on to it; a wrapper of
 * another type is left alone.
 */
#include "objects/windowside.h"

#include "objects/plugin.h"

namespace kiv {

KivObject* MakePluginControl(KivWindow* window, const QString& name, const QString& classText) {
  auto* wrapper = new KivPluginObject(window, window);
  wrapper->SetKIVObName(name);
  wrapper->MakeControlObj(classText);
  return wrapper;
}

void NotifyPluginPanel(KivObject* wrapper) {
  if (auto* plugin = qobject_cast<KivPluginObject*>(wrapper)) plugin->NotifyPanelChanged();
}

}  // namespace kiv
