#include "commands/objectcmds.h"

#include "commands/files.h"
#include "commands/itemcmds.h"
#include "engine/commands.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/plugin.h"
#include "window/objectstate.h"
#include "window/tray.h"

namespace kiv {

// 作れ: folders, shortcuts and self-extracting archives belong to the file
// commands; every other kind is a program object.
void CmdMake(StatementRecord& rec) {
  const QString& what = rec.WoArg;
  if (what.startsWith(QStringLiteral("フォルダ")) && what.mid(4, 3) != QStringLiteral("リスト")) {
    MakeFolderForm(rec);
    return;
  }
  QString toshite = QStringLiteral("として"), no = QStringLiteral("の");
  BindParticlesVar(rec, {&toshite, &no});
  QString kind = rec.WoArg;
  if (kind.startsWith(QStringLiteral("ショートカット"))) {
    MakeShortcutForm(rec);
    return;
  }
  if (kind.startsWith(QStringLiteral("自己解凍書庫"))) return;
  QString name = toshite;
  CreateObjectByKind(kind, name, true);
  if (!toshite.isEmpty())
    if (auto* plugin = qobject_cast<KivPluginObject*>(Objects().ThatObject.data())) plugin->SetKIVObName(toshite);
}

// 消せ: the notification icon, an item of an object, the object, or
// characters of a text variable.
void CmdErase(StatementRecord& rec) {
  if (Trim(rec.WoArg) == QStringLiteral("タスクトレイ")) {
    RemoveTrayIcon();
    return;
  }
  QString text = rec.WoArg, objText, settingText;
  KivObject* obj = SplitObjSetting(text, objText, settingText, false);
  if (!obj) {
    EraseVariableText(rec);
    return;
  }
  if (settingText.isEmpty()) DeleteObj(obj);
  else EraseItem(obj, settingText);
}

}  // namespace kiv
