// The common front end of item references in rich-control settings.
#include "settings/itemref.h"

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/text.h"
#include "engine/textkit.h"

namespace kiv {

namespace {

// Splits at one の found by `at` (1-based, 0: none).
bool CutAt(const QString& name, qsizetype at, qsizetype width, ItemName& out) {
  // Callers add 1 to indexOf, whose -1 for not found becomes 0 here and means no cut.
  if (at <= 0) return false;
  out.itemPart = Trim(name.left(at - 1));
  // The width skips the separator: in 3番目の太字, 番目の is found at 2 with width 3, leaving 3 and 太字.
  out.subWord = Trim(name.mid(at - 1 + width));
  return true;
}

}  // namespace

bool CutItemName(const QString& name, ItemCut cut, ItemName& out) {
  // Cleared first, so a false return leaves no parts of an earlier name.
  out = ItemName();
  switch (cut) {
    case ItemCut::FirstTopLevel:
      return CutAt(name, InStrOutside(name, u"の"), 1, out);
    case ItemCut::FirstAnywhere:
      return CutAt(name, name.indexOf(u'の') + 1, 1, out);
    case ItemCut::BeforeBanme:
      return CutAt(name, name.indexOf(QStringLiteral("番目の")) + 1, 3, out);
    case ItemCut::EveryTopLevel: {
      if (InStrOutside(name, u"の") <= 0) return false;
      const QStringList pieces = SplitTopLevel(name, u"の", false);
      auto piece = [&](int i) { return i < pieces.size() ? Trim(pieces[i]) : QString(); };
      out.itemPart = piece(0);
      out.subWord = piece(1);
      // 見出しの2番目の幅 has three pieces: the first only marks a column, and the item part and sub-word
      // move on to 2番目 and 幅. A missing piece reads as empty.
      if (out.itemPart == QStringLiteral("見出し") || out.itemPart == QStringLiteral("カラム")) {
        out.column = true;
        out.itemPart = piece(1);
        out.subWord = piece(2);
      }
      return true;
    }
  }
  return false;
}

ItemPart ReadItemPart(const QString& part) {
  ItemPart p;
  // Compared before evaluation, so 選択 itself is not evaluated as an expression.
  if (part == QStringLiteral("選択")) {
    p.form = ItemPart::Selection;
    return p;
  }
  if (part.endsWith(QStringLiteral("番目"))) {
    p.form = ItemPart::Position;
    p.positionText = EvalValue(part.left(part.size() - 2));
    // Halves go to the even number: 2.5番目 is position 2 and 3.5番目 is position 4.
    if (!ToInt16(RoundHalfEven(EvalNumber(p.positionText)), p.position)) FailOverflow();
    return p;
  }
  p.form = ItemPart::Key;
  p.key = EvalValue(part);
  return p;
}

void ReportNoItem(const QString& subject, int icon) { RaiseError(108, icon, subject); }

bool RunItemWord(const QString& subWord, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const EngineFailure& f) {
    // Only 438 gets a message; false tells the caller that the handler did not complete.
    if (f.number == 438) RaiseError(102, IconInformation, subWord);
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kiv
