// 入れ, 交換, 足せ, 引け, 計算 and 辞書保存. Variable names are taken as written,
// so they may name cells and dictionary entries.
#include "commands/datacmds.h"

#include "engine/arith.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

namespace {

double AmountOf(QString& woArg) {
  double amount = 1;
  if (!woArg.isEmpty() && !EvalValueParsed(woArg, amount)) FailNotANumber();
  return amount;
}

}  // namespace

void CmdPut(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (e.SystemSettingTable.Find(rec.HeArg)) {
    RaiseError(12, IconStop, rec.HeArg);
    return;
  }
  SkipFailure([&] { SetVariable(rec.HeArg, EvalValue(rec.WoArg)); });
}

void CmdSwap(StatementRecord& rec) {
  QString to = QStringLiteral("と");
  BindParticlesVar(rec, {&to});
  const QString first = rec.WoArg;
  const QString toValue = EvalValue(to);
  const QString woValue = EvalValue(first);
  SetVariable(to, woValue);
  SetVariable(first, toValue);
}

void CmdIncrease(StatementRecord& rec) {
  IncreaseVariable(rec.HeArg, AmountOf(rec.WoArg));
}

void CmdDecrease(StatementRecord& rec) {
  QString from = QStringLiteral("から");
  BindParticlesVar(rec, {&from});
  const double current = CurrentNumberOf(from);
  SetVariableNumber(from, current - AmountOf(rec.WoArg));
}

void CmdCalc(StatementRecord& rec) {
  bool notFound = false;
  QString text = GetVariable(rec.WoArg, notFound);
  if (notFound) text = rec.WoArg;
  KIV().ResultValue.HoldNumber(EvalArithmetic(text));
}

// The dictionary and the key are split at the first 「の」, unless that one lies
// in brackets.
void CmdDictSave(StatementRecord& rec) {
  const QString target = rec.HeArg;
  const qsizetype no = target.indexOf(u'の');
  const bool split = no >= 0 && !IsInsideBrackets(target, no, u"（(「［", u"）)」］");
  if (!split) {
    // a dictionary without a name is no variable to keep it in
    RaiseError(35, IconExclamation);
    return;
  }
  const QString name = target.left(no);
  QString dictionary = EvalValue(name);
  if (dictionary == name) {
    SetVariable(name, QString());
    dictionary.clear();
  }
  const QString key = EvalValue(target.mid(no + 1));
  const QString value = EvalValue(rec.WoArg);
  SetVariable(name, DictSet(dictionary, key, value));
}

}  // namespace kiv
