/*
 * Gives access to the engine-wide object state and its shared entries: the current window, それ and
 * the plug-in table.
 */
#include "window/objectstate.h"

#include "engine/engine.h"
#include "engine/subsystems.h"

namespace kiv {

ObjectState& Objects() { return KIV_SUBSYSTEM_STATE(ObjectState); }

KivWindow* CurrentWindowOrMain() {
  KIVEngine& e = KIV();
  // The fallback is stored, so later readers of CurrentWindow get the main window too.
  if (!e.CurrentWindow) e.CurrentWindow = Objects().MainWindow;
  return e.CurrentWindow.data();
}

void SetThatObject(KivObject* obj) {
  Objects().ThatObject = obj;
  KIV().ResultValue = ObjectMark();
}

const QString* PluginClassOf(const QString& name) {
  const KivCollection::Entry* row = Objects().PluginTable.Find(ObjectNameKey(name));
  return row && !row->text.isEmpty() ? &row->text : nullptr;
}

}  // namespace kiv
