// 追加: items of list-type objects, the notification icon, a plug-in's own verb.
#include "commands/additems.h"
#include "commands/itemcmds.h"

#include "engine/eval.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "objects/itemadders.h"
#include "objects/lookup.h"
#include "objects/plugin.h"
#include "window/kivwindow.h"
#include "window/listview.h"
#include "window/objectstate.h"
#include "window/tray.h"

namespace kiv {

namespace {

// The text before `ending` when the text ends with it.
bool CutEnding(const QString& text, const QString& ending, QString& rest) {
  if (!text.endsWith(ending)) return false;
  rest = text.left(text.size() - ending.size());
  return true;
}

}  // namespace

void CmdAdd(StatementRecord& rec) {
  QString de = QStringLiteral("で"), toshite = QStringLiteral("として");
  BindParticlesVar(rec, {&de, &toshite});
  if (rec.HeArg == QStringLiteral("タスクトレイ")) {
    AddTrayIcon(CurrentWindowOrMain());
    return;
  }
  QString target = rec.HeArg, objText, subText;
  KivObject* obj = SplitObjSetting(target, objText, subText, false);
  if (!obj) return;
  if (auto* plugin = qobject_cast<KivPluginObject*>(obj)) {
    plugin->RunCmd(rec.Verb, rec.WoArg);
    return;
  }
  ItemAddition a{subText, QString(), EvalValue(de), toshite};
  QString rest;
  if (CutEnding(rec.WoArg, QStringLiteral("の一覧"), rest)) {
    a.item = EvalValue(rest);
    AddObjItems(obj, a);
    return;
  }
  // detail rows: one per line, cells from its commas; only a list view has them
  if (CutEnding(rec.WoArg, QStringLiteral("の詳細一覧"), rest)) {
    if (!obj->ControlName().startsWith(QLatin1String("ExLV"))) return;
    const QString rows = EvalValue(rest);
    AddListViewLines(obj, rows, AddListViewIcon(obj, a.pictureSpec), false);
    return;
  }
  a.item = EvalValue(rec.WoArg);
  AddObjItem(obj, a);
}

}  // namespace kiv
