// パターン検索 lists every match of a pattern in a text (case ignored);
// パターンサブマッチ the groups of the first match (case counted). Both leave
// the result in それ.
#include "commands/datacmds.h"

#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "functions/regexmatches.h"

namespace kiv {

namespace {

QStringList MatchesOf(StatementRecord& rec, RegexOptions options, bool wantGroups, QString& separator) {
  QString from = QStringLiteral("から");
  BindParticlesVar(rec, {&from});
  Regex re(EvalValue(rec.WoArg), options);
  return RegExpMatches(re, EvalValue(from), wantGroups, separator);
}

}  // namespace

void CmdPatternMatch(StatementRecord& rec) {
  RegexOptions options;
  options.IgnoreCase = true;
  options.Global = true;
  QString separator = QStringLiteral(",");
  const QStringList matches = MatchesOf(rec, options, false, separator);
  KIV().ResultValue = matches.join(separator);
}

void CmdPatternSubmatch(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString separator = QStringLiteral(",");
  const QStringList groups = MatchesOf(rec, RegexOptions{}, true, separator);
  e.ResultValue = groups.isEmpty() ? QString() : groups.first();
}

}  // namespace kiv
