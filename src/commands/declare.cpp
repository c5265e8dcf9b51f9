// 宣言 and 利用. A declared library function becomes a procedure of a module
// of its own whose body is one 呼び出せ; an alias is a second entry of the
// command table under the new name, which lives as long as the process.
#include "commands/declare.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/procedures.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/collection.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// 「終了」 first, so that the module itself runs nothing; the "!" makes the
// procedure write its parameters back into the caller's variables.
void DeclareLibraryFunction(const QString& call, const QString& name) {
  EngineContext& ctx = KIV().Context;
  const QString params = TextBetween(name, 0, u"（", u"）", true);
  const QString program = QStringLiteral("終了\r\n手順は　!") + name + QStringLiteral("\r\n") + call +
                          QStringLiteral("で、") + params + QStringLiteral("を呼び出せ\r\n終わり");
  const QVector<StatementRecord> lines = PrepareProgram(program);
  const int index = AppendModule(ctx, lines);
  PrepareBlocks(ctx.Modules[index]);
  RegisterProcedures(ctx.Modules[index].Lines, index);
}

void DeclareAlias(const QString& text, const QString& name) {
  NameTable& table = KIV().CommandTable;
  const xxCmdData* found = nullptr;
  for (int i = 0; i < table.size() && !found; ++i) {
    const xxCmdData& entry = table.at(i);
    if (!entry.Name.isEmpty() && text.contains(entry.Name)) found = &entry;
  }
  if (!found) return;
  xxCmdData alias = *found;
  alias.Name = name;
  table.Remove(name);
  table.Add(alias);
}

}  // namespace

void CmdDeclare(StatementRecord& rec) {
  QString as = QStringLiteral("として");
  BindParticlesVar(rec, {&as});
  if (as.isEmpty()) {
    as = QStringLiteral("と");
    BindParticlesVar(rec, {&as});
  }
  const QString name = as;
  if (name.isEmpty()) return;
  // a procedure's name is the text before its parameters
  const xxCmdData* entry = KIV().CommandTable.Find(Trim(name.section(u'（', 0, 0)));
  const QString text = rec.WoArg;
  if (text.contains(u'の')) {
    if (entry) {
      RaiseError(605, IconExclamation, name);
      return;
    }
    DeclareLibraryFunction(text, name);
    return;
  }
  if (entry && entry->FuncPnt) {
    RaiseError(605, IconExclamation, name);
    return;
  }
  DeclareAlias(text, name);
}

void CmdUsePlugin(StatementRecord& rec) {
  QString as = QStringLiteral("として"), from = QStringLiteral("から");
  BindParticlesVar(rec, {&as, &from});
  const QString name = as;
  QString classText = EvalValue(rec.WoArg);
  if (!from.isEmpty()) classText += u'@' + EvalValue(from);
  KivCollection& table = Objects().PluginTable;
  const QString key = ObjectNameKey(name);
  if (const KivCollection::Entry* row = table.Find(key); row && !row->text.isEmpty()) {
    RaiseErrorText(QStringLiteral("すでに同じ名前が利用されています。\n%1"), 64, IconInformation, name);
    return;
  }
  table.PutText(key, name, classText);
}

}  // namespace kiv
