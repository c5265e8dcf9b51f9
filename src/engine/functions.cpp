#include "engine/functions.h"

#include <QStringTokenizer>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/restext.h"
#include "engine/statements.h"

namespace kiv {

void RegisterCommand(NameTable& table, void* handler, const QString& names, int count,
                     const QString& particles) {
  if (!particles.isEmpty() && count == 0) count = int(particles.count(u','));
  // the particles are words split at spaces, each word at ","; the names of one
  // row share one list. Every row passes here at start: no list is made that
  // the entries do not keep.
  xxCmdData e;
  e.Flags = count;
  e.FuncPnt = handler;
  for (QStringView word : QStringTokenizer(particles, u' ', Qt::SkipEmptyParts))
    for (QStringView particle : QStringTokenizer(word, u',')) e.JoshiList << particle.toString();
  for (QStringView name : QStringTokenizer(names, u',')) {
    e.Name = name.trimmed().toString();
    if (!table.Add(e)) Fail(QStringLiteral("duplicate registration: ") + e.Name);
  }
}

void RegisterFunctions(NameTable& t) {
  t.clear();
  RegisterStringFunctions(t);
  RegisterNumberFunctions(t);
  RegisterDateFunctions(t);
  RegisterRegexFunctions(t);
  RegisterDialogFunctions(t);
  RegisterTableSearchFunctions(t);
  RegisterTableFunctions(t);
  RegisterSettingsFunctions(t);
  RegisterSystemFunctions(t);
  RegisterFileReadFunctions(t);
  RegisterPathFunctions(t);
  RegisterListingFunctions(t);
  RegisterHttpFunctions(t);
}

QString CallFunction(const QString& name, bool& notFound, const QString& args) {
  notFound = false;
  const xxCmdData* f = KIV().FunctionTable.Find(name);
  if (!f) {
    QString w = GetResText(205, name);
    if (!w.isEmpty()) return w;
    notFound = true;
    return QString();
  }
  return CallFunctionEntry(*f, args);
}

QString CallFunctionEntry(const xxCmdData& entry, const QString& args) {
  const xxCmdData* f = &entry;
  QString argText = args;
  QString result;
  try {
    if (!f->JoshiList.isEmpty()) {
      QString copy = args;
      argText = BindUserArgs(copy, *f).join(u',');
    }
    reinterpret_cast<FunctionHandler>(f->FuncPnt)(result, argText);
  } catch (const EngineFailure& failure) {
    if (failure.kind == EngineFailure::Overflow)
      RaiseErrorText(QStringLiteral("有効桁数をオーバーしています。\\n整数のみ指定可能な場合は10桁、小数は15桁まで有効です"),
                     90, IconExclamation);
  } catch (const std::exception&) {
    // any other failure ends the handler; its partial result stands
  }
  return result;
}

}  // namespace kiv
