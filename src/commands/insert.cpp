// 挿入: a text appended to a variable, or put in at a text object's caret.
#include "commands/itemcmds.h"

#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "engine/variables.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/textops.h"

namespace kiv {

void ReportNoVariableOrObject(const QString& name) {
  RaiseErrorText(QStringLiteral("「%1」が見つかりません。\\n変数またはオブジェクトを指定してください。"), 40,
                 IconInformation, name);
}

void CmdInsert(StatementRecord& rec) {
  QString shite = QStringLiteral("して");
  BindParticlesVar(rec, {&shite});
  const QString target = rec.HeArg;
  bool notFound = false;
  QString old = GetVariable(target, notFound);
  KivObject* obj = nullptr;
  if (notFound) {
    obj = FindObjectNamed(target, true);
    if (!obj) {
      ReportNoVariableOrObject(target);
      return;
    }
  }
  QString value = EvalValue(rec.WoArg);
  if (shite == QStringLiteral("改行")) value += QStringLiteral("\r\n");
  if (!obj) {
    AppendVariable(target, old, value);
    return;
  }
  // a combo box the user cannot type in takes nothing, as its platform control does
  if (IsTextObj(obj)) {
    InsertText(obj, value);
    return;
  }
  RaiseError(105, IconStop);
}

}  // namespace kiv
