/*
 * Replaces and extracts text by regular expression for scripts. Both functions build a Regex from
 * the pattern and the options that PatternOptions derives from two words, run it, and then look at
 * its error state. Extraction goes through RegExpMatches, which returns escaped items and picks
 * the separator that turns them into a list or a table.
 */
#include "functions/regexmatches.h"

#include "engine/argsplit.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/textkit.h"

namespace kiv {

namespace {

// The option words of both functions. 区別する turns case-insensitive matching ON
// (programs were written against that meaning).
RegexOptions PatternOptions(const QString& caseWord, const QString& firstOnlyWord) {
  // An absent or different second word leaves Global on, so every match is handled unless 先頭のみ is
  // given.
  RegexOptions options;
  options.IgnoreCase = caseWord == u"区別する";
  options.Global = firstOnlyWord != u"先頭のみ";
  return options;
}

// FnPatternReplace: text, pattern, replacement[, 区別する][, 先頭のみ], every part evaluated.
void FnPatternReplace(QString& result, QString& args) {
  QString text, pattern, replacement, caseWord, firstOnlyWord;
  SplitArgs(args, true, {text, pattern, replacement, caseWord, firstOnlyWord});
  Regex re(pattern, PatternOptions(caseWord, firstOnlyWord));
  QString replaced = re.Replace(text, replacement);
  // The error state is read after Replace has run; a rejected pattern leaves result untouched.
  if (re.Error().IsError()) {
    RaiseError(38, IconStop, QString::number(re.Error().Number));
    return;
  }
  result = replaced;
}

// FnPatternExtract: text, pattern[, サブマッチ][, 区別する][, 先頭のみ]; the option parts
// are compared as written.
void FnPatternExtract(QString& result, QString& args) {
  QString text, pattern, groupsWord, caseWord, firstOnlyWord;
  SplitArgs(args, false, {text, pattern, groupsWord, caseWord, firstOnlyWord});
  Regex re(EvalValue(pattern), PatternOptions(caseWord, firstOnlyWord));
  QString separator;
  QStringList items = RegExpMatches(re, EvalValue(text), groupsWord == u"サブマッチ", separator);
  // With Global off only the first item matters, so the separator is not used. No match leaves
  // result as it was.
  if (!re.Options().Global) {
    if (!items.isEmpty()) result = EscapeListItem(items.first(), true);
    return;
  }
  result = items.join(separator);
}

}  // namespace

// The separator is filled in at the first item, so it stays empty when nothing matches, and one
// preset by the caller is kept.
QStringList RegExpMatches(Regex& re, const QString& text, bool wantGroups, QString& separator) {
  const QVector<RegexMatch> matches = re.Execute(text);
  if (re.Error().IsError()) {
    RaiseError(38, IconStop, QString::number(re.Error().Number) + u':' + re.Error().Text);
    return {};
  }
  QStringList items;
  items.reserve(matches.size());
  for (const RegexMatch& m : matches) {
    if (!wantGroups) {
      items.append(EscapeListItem(m.Value));
      if (separator.isEmpty()) separator = QStringLiteral(",");
      continue;
    }
    const qsizetype groups = m.SubMatches.size();
    // This test sits inside the loop, so a pattern without groups raises message 28 only once it
    // matches something.
    if (groups == 0) {
      RaiseErrorText(QStringLiteral("パターンにサブマッチ「( )」が指定されていません"), 28, IconInformation);
      return {};
    }
    if (groups == 1) {
      items.append(EscapeListItem(m.SubMatches.first()));
      if (separator.isEmpty()) separator = QStringLiteral(",");
      continue;
    }
    // Each match becomes one row: matches with the groups a, b and c, d give the items "a,b" and
    // "c,d", which the CRLF separator joins into a table of two rows.
    QStringList cells;
    cells.reserve(groups);
    for (const QString& g : m.SubMatches) cells.append(EscapeListItem(g));
    items.append(cells.join(u','));
    if (separator.isEmpty()) separator = QStringLiteral("\r\n");
  }
  return items;
}

void RegisterRegexFunctions(NameTable& t) {
  RegisterFunction(t, FnPatternReplace, QStringLiteral("パターン置き換え,パターン置換"), 3);
  RegisterFunction(t, FnPatternExtract, QStringLiteral("パターン取り出し"), 2);
}

}  // namespace kiv
