#include "settings/buttonstyle.h"

#include "engine/core.h"
#include "window/controls.h"
#include "window/objectstate.h"

namespace kiv {

// The program's name, its tag, anchor and handle stay with the button: no
// second control stands in for it.
void SwapButtonStyle(KivObject* button, const QString& picture) {
  auto* b = qobject_cast<KivButtonObject*>(button);
  if (!b) return;
  SkipFailure([&] { b->SetStyle(picture.isEmpty() ? 0 : 1); });
  SetThatObject(b);
}

}  // namespace kiv
