// 編集 (a label edit of the selected item) and 戻 (undo, or a browser's page back).
#include "commands/itemcmds.h"

#include "engine/errors.h"
#include "engine/eval.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/textops.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

bool Invoke(KivObject* obj, const char* member, const char* signature) {
  if (!obj || obj->metaObject()->indexOfMethod(signature) < 0) return false;
  return QMetaObject::invokeMethod(obj, member);
}

}  // namespace

// List views and tree views edit the label of their selected item.
void CmdEdit(StatementRecord& rec) {
  KivObject* obj = FindObjectNamed(EvalValue(rec.WoArg), false);
  if (!Invoke(obj, "StartLabelEdit", "StartLabelEdit()")) RaiseError(105, IconStop);
}

// 「…を元に戻す」 undoes a text object's last edit; any other 戻 is a browser's back.
void CmdBack(StatementRecord& rec) {
  KivObject* obj = FindObjectNamed(rec.WoArg, false);
  if (!obj) return;
  if (rec.HeArg == QStringLiteral("元")) {
    if (IsTextObj(obj)) RunTextAction(obj, "undo");
    return;
  }
  Invoke(obj, "GoBack", "GoBack()");
}

}  // namespace kiv
