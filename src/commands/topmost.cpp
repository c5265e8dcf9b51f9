// 手前: 「Ｘを常に手前」 puts a window on top of all others, 「…にしない」 ends it.
#include "commands/windowcmds.h"

#include "objects/lookup.h"
#include "objects/windows.h"
#include "window/kivobject.h"

namespace kiv {

void CmdTopmost(StatementRecord& rec) {
  bool on = false;
  if (rec.HeArg == QStringLiteral("常")) on = true;
  else if (rec.HeArg != QStringLiteral("常に手前")) return;
  KivObject* obj = FindObjectNamed(rec.WoArg, false);
  if (KivWindow* window = obj ? obj->AsWindow() : nullptr) SetTopMost(window, on);
}

}  // namespace kiv
