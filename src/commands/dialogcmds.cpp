/*
 * Shows the standard dialogs and opens the replace dialog, all through the one object that
 * NarComdlg() returns. A selection looks its word up in a table and runs the matching entry, whose
 * result stays in that object for later reading. Replacing first checks that the target accepts
 * the dialog, then evaluates both texts.
 */
#include "commands/dialogcmds.h"

#include "engine/commands.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "objects/comdlg.h"
#include "objects/finddialog.h"
#include "objects/lookup.h"
#include "objects/textops.h"
#include "window/kivobject.h"

namespace kiv {
namespace {

struct DialogKind {
  const char16_t* word;
  void (*show)(struct NarComdlg& d);
};

// In the order 選択 compares them; each leaves its outcome in the dialog object.
const DialogKind kDialogKinds[] = {
    {u"開くファイル", [](struct NarComdlg& d) { d.ShowOpen(QString(), QString()); }},
    {u"保存するファイル",
     [](struct NarComdlg& d) {
       d.Flags |= 2;  // ask before replacing a file
       d.ShowSave(QString(), QString());
       // Cancelling leaves an empty name, so an earlier choice is not taken for a new one.
       if (d.Cancel) d.FileName.clear();
     }},
    {u"フォルダ", [](struct NarComdlg& d) { d.FileName = d.ShowDir(d.FileName); }},
    {u"色",
     [](struct NarComdlg& d) {
       d.ShowColor();
       if (d.Cancel) d.Color = 0;
     }},
    {u"フォント", [](struct NarComdlg& d) { d.ShowFont(); }},
    {u"プリンタ", [](struct NarComdlg& d) { d.ShowPrinter(); }},
    {u"ページ設定", [](struct NarComdlg& d) { d.ShowPrintPage(); }},
};

}  // namespace

void CmdSelect(StatementRecord& rec) {
  // The keyword struct is needed because the function NarComdlg hides the type of the same name.
  struct NarComdlg& d = NarComdlg();
  bool known = false;
  for (const DialogKind& kind : kDialogKinds) {
    if (rec.WoArg != QStringView(kind.word)) continue;
    known = true;
    kind.show(d);
    break;
  }
  if (!known) RaiseError(106, IconExclamation, rec.WoArg);
  // Flags last for one selection only and are reset even after an unknown word.
  d.Flags = 0;
}

void CmdReplaceText(StatementRecord& rec) {
  QString from = QStringLiteral("から");
  BindParticlesVar(rec, {&from});
  KivObject* target = FindObjectNamed(from, false);
  if (!TakesFindDialog(target)) {
    RaiseError(105, IconStop);
    return;
  }
  const QString findText = EvalValue(rec.WoArg);
  const QString replaceText = EvalValue(rec.HeArg);
  NarComdlg().ShowFind(target, kFindCommandFlags, findText, true, replaceText);
}

}  // namespace kiv
