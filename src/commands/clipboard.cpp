// The clipboard commands: コピー of a text, and the clipboard and selection
// operations of text objects.
#include <QClipboard>
#include <QGuiApplication>

#include "commands/itemcmds.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/textops.h"

namespace kiv {

namespace {

// The object's own action when it is a text object; message 106 otherwise.
void TextAction(const QString& target, const char* action) {
  KivObject* obj = FindObjectNamed(target, false);
  if (!obj) return;
  if (!IsTextObj(obj)) {
    RaiseError(106, IconInformation, target);
    return;
  }
  RunTextAction(obj, action);
}

}  // namespace

void CopyToClipboard(StatementRecord& rec) {
  if (KivObject* obj = FindObjectNamed(rec.WoArg, true)) {
    if (IsTextObj(obj)) RunTextAction(obj, "copy");
    else RaiseError(106, IconInformation, rec.WoArg);
    return;
  }
  const QString text = EvalValue(rec.WoArg);
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
}

void CmdPaste(StatementRecord& rec) { TextAction(rec.HeArg, "paste"); }
void CmdCut(StatementRecord& rec) { TextAction(rec.WoArg, "cut"); }
void CmdSelectAll(StatementRecord& rec) { TextAction(rec.WoArg, "selectAll"); }

}  // namespace kiv
