/*
 * Cuts argument text at its top-level separators and gives the pieces, evaluated on request, to
 * targets or to a list. TopLevelCuts finds the cut positions and ForEachPiece turns them into
 * pieces, except in SplitTopLevel, which searches for a separator of the caller's choice.
 * Evaluation always comes after cutting, so a separator inside a computed value doesn't cut it
 * again. A piece that fails to evaluate does not stop the ones after it.
 */
#include "engine/argsplit.h"

#include "engine/core.h"
#include "engine/eval.h"
#include "engine/listtext.h"

namespace kiv {

namespace {

// Calls `piece(QString)` for each piece of text[from, from + len) cut at `cuts`
// (positions relative to `from`, each cut one character wide).
template <class F> void ForEachPiece(const QString& text, qsizetype from, qsizetype len, const CutList& cuts, F piece) {
  // There is always one piece more than there are cuts, so empty text still gives one empty piece.
  // With from 1, len 3 and a cut at 1, the pieces are text[1] and text[3].
  qsizetype start = 0;
  for (qsizetype c : cuts) {
    piece(text.mid(from + start, c - start));
    start = c + 1;
  }
  piece(text.mid(from + start, len - start));
}

// The value of a piece; a failing evaluation gives empty text and false, so that
// splitting goes on with the next piece.
bool Evaluate(QString& piece) {
  QString value;
  const bool ok = SkipFailure([&] { value = EvalValue(piece); });
  piece = ok ? std::move(value) : QString();
  return ok;
}

QString Evaluated(const QString& piece) {
  QString t = piece;
  Evaluate(t);
  return t;
}

void Distribute(const QString& text, qsizetype from, qsizetype len, bool evaluate,
                std::span<const ArgTarget> targets) {
  CutList cuts;
  TopLevelCuts(QStringView(text).mid(from, len), cuts);
  size_t k = 0;
  ForEachPiece(text, from, len, cuts, [&](QString piece) {
    // A failed piece leaves its target untouched instead of assigning empty text, so a value set
    // there beforehand survives.
    const bool ok = !evaluate || Evaluate(piece);
    if (ok && k < targets.size()) targets[k].Assign(piece);
    // Counted even after a failure: if piece 0 fails, piece 1 still goes to target 1.
    ++k;
  });
}

}  // namespace

void SplitArgs(const QString& text, bool evaluate, std::span<const ArgTarget> targets) {
  qsizetype from = 0, len = text.size();
  if (len >= 2 && text[0] == u'（' && text[len - 1] == u'）') from = 1, len -= 2;
  Distribute(text, from, len, evaluate, targets);
}

QStringList SplitArgPieces(const QString& text) {
  qsizetype from = 0, len = text.size();
  if (len >= 2 && text[0] == u'（' && text[len - 1] == u'）') from = 1, len -= 2;
  CutList cuts;
  TopLevelCuts(QStringView(text).mid(from, len), cuts);
  QStringList pieces;
  pieces.reserve(cuts.size() + 1);
  ForEachPiece(text, from, len, cuts, [&](QString piece) { pieces.append(std::move(piece)); });
  return pieces;
}

void SplitArgsOf(const QString& rawText, const QString& valueText, std::span<const ArgTarget> targets) {
  if (NextSeparator(rawText, 0, true) > 0)
    Distribute(rawText, 0, rawText.size(), true, targets);
  else
    Distribute(valueText, 0, valueText.size(), false, targets);
}

QStringList SplitTopLevel(const QString& text, QStringView separator, bool evaluate) {
  QStringList pieces;
  auto add = [&](qsizetype from, qsizetype to) {
    pieces.append(text.mid(from, to - from));
    // Evaluated before the tab split below, so a tab in the computed value also makes two items.
    if (evaluate) pieces.last() = Evaluated(pieces.last());
  };
  qsizetype start = 0;
  if (!separator.isEmpty() && text.indexOf(separator) >= 0) {
    BracketScan scan(text, StdOpeners, StdClosers);
    for (qsizetype idx = text.indexOf(separator); idx >= 0; idx = text.indexOf(separator, idx + 1)) {
      if (scan.InsideAt(idx + 1)) continue;
      add(start, idx);
      start = idx + separator.size();
      // The loop searches from idx + 1, so this resumes right behind the separator: a
      // two-character one at 1 gives start 3, idx 2 and a next search from 3.
      idx = start - 1;
    }
  }
  add(start, text.size());
  // The pieces travel as one tab-joined text: an empty whole gives no items, and
  // a piece holding a tab gives two.
  if (pieces.size() == 1 && pieces[0].isEmpty()) return {};
  QStringList items;
  items.reserve(pieces.size());
  for (const QString& p : pieces) {
    if (!p.contains(u'\t')) {
      items.append(p);
      continue;
    }
    for (QStringView part : QStringView(p).split(u'\t')) items.append(part.toString());
  }
  return items;
}

QStringList SplitArgsToArray(const QString& text, bool evaluate) {
  CutList cuts;
  TopLevelCuts(text, cuts);
  QStringList items;
  items.reserve(cuts.size() + 1);
  ForEachPiece(text, 0, text.size(), cuts, [&](QString piece) {
    // A failed piece becomes an empty item, which keeps the later items at their positions.
    if (evaluate) piece = Evaluated(piece);
    items.append(cuts.isEmpty() ? piece : EscapeListItem(piece));
  });
  return items;
}

// There is no SkipFailure here, so a failing evaluation reaches the caller.
double EvalNumber(const QString& text) {
  QString t = text;
  return ToNumber(EvalValue(t));
}

}  // namespace kiv
