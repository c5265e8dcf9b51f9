// 検索: an item of a comma list held in a variable, a list box's line, the
// find dialog on a text object, or a browser's search page.
#include <QListWidget>

#include "commands/windowcmds.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "objects/comdlg.h"
#include "objects/finddialog.h"
#include "objects/lookup.h"
#include "objects/textops.h"
#include "window/controls.h"

namespace kiv {

namespace {

// The last item equal to the needle (items compared as stored, escaped) becomes
// それ, counted from 1; a miss leaves それ as it was.
void SearchList(const QString& list, const QString& needle) {
  const QStringList items = list.split(u',');
  for (qsizetype i = items.size() - 1; i >= 0; --i) {
    if (items[i] != needle) continue;
    KIV().ResultValue.SetNumber(double(i + 1));
    return;
  }
}

// The first line beginning with the text, letter case ignored, is selected;
// none matching leaves no line selected.
void SearchListBox(KivListObject* list, const QString& text) {
  auto* box = qobject_cast<QListWidget*>(list->Widget());
  if (!box) return;
  int found = -1;
  for (int i = 0; i < box->count() && found < 0; ++i)
    if (box->item(i)->text().startsWith(text, Qt::CaseInsensitive)) found = i;
  list->SetListIndex(found);
}

}  // namespace

void CmdSearch(StatementRecord& rec) {
  QString kara = QStringLiteral("から");
  BindParticlesVar(rec, {&kara});
  bool notFound = false;
  QString value = kara.isEmpty() ? QString() : GetVariable(kara, notFound);
  NormalizeSeparators(value);
  if (value.contains(u',')) {
    SearchList(value, EvalValue(rec.WoArg));
    return;
  }
  KivObject* target = FindObjectNamed(kara.isEmpty() ? rec.WoArg : kara, true);
  if (auto* list = qobject_cast<KivListObject*>(target)) {
    SearchListBox(list, EvalValue(rec.WoArg));
  } else if (TakesFindDialog(target)) {
    NarComdlg().ShowFind(target, kFindCommandFlags, EvalValue(rec.WoArg), false, QString());
  } else if (target && target->ControlName().startsWith(QLatin1String("Web"))) {
    // the browser goes to its search page when it has one
    if (target->metaObject()->indexOfMethod("GoSearch()") >= 0) QMetaObject::invokeMethod(target, "GoSearch");
  } else {
    RaiseError(105, IconStop);
  }
}

}  // namespace kiv
