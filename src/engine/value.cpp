#include "engine/value.h"

#include <algorithm>
#include <cmath>

#include "engine/caches.h"
#include "engine/listtext.h"
#include "engine/textkit.h"

namespace kiv {

void KivValue::WriteNumberText() const {
  text_ = NumberText(number_);
  // a whole number reads back as itself; any other is read from its text when asked
  state_ = IsExactWhole(number_) ? kNumber : 0;
}

void KivValue::SetNumberThroughText(double number) {
  double back = std::nan("");
  const QString text = std::isfinite(number) ? NumberTextRead(number, back) : NumberText(number);
  if (std::isfinite(back) || ParseNumeric(text, back))
    SetTextAndNumber(text, back);
  else
    SetText(text);
}

bool KivValue::ReadNumber(double& out) const {
  if (state_ & kNoNumber) return false;
  double d = 0;
  if (!ParseNumeric(text_, d)) {
    state_ |= kNoNumber;
    return false;
  }
  number_ = d;
  state_ |= kNumber;
  out = d;
  return true;
}

namespace {
inline bool IsCellSeparator(QChar c) { return c == u',' || c == u'、' || c == u'，'; }
}  // namespace

namespace {
// The one list text offered with its cells, held so its buffer names that text alone.
struct OfferedCells {
  QString text;
  Shared<ListCells> cells;
};
OfferedCells& Offered() { return KIV_TEXT_CACHE(OfferedCells); }
}  // namespace

void KivValue::OfferCells(const QString& text, Shared<ListCells> cells) {
  OfferedCells& offered = Offered();
  offered.text = text;
  offered.cells = std::move(cells);
}

void KivValue::FindCells() const {
  const QString& v = Text();
  OfferedCells& offered = Offered();
  if (offered.cells) {
    const bool same = IsSameText(offered.text, v);
    Shared<ListCells> cells = std::move(offered.cells);
    offered.text = QString();  // no second holder of the text
    if (same) {
      cells_ = std::move(cells);
      allCommas_ = true;
      return;
    }
  }
  auto cells = MakeShared<ListCells>();
  const QChar* d = v.constData();
  bool allCommas = true;
  for (qsizetype i = 0, n = v.size(); i < n; ++i)
    if (IsCellSeparator(d[i])) {
      cells->separators.push_back(i);
      if (d[i] != u',') allCommas = false;
    }
  cells_ = std::move(cells);
  allCommas_ = allCommas;
}

Shared<ListCells> KivValue::TakeCells() {
  Cells();
  Shared<ListCells> cells = std::move(cells_);
  Forget();
  if (cells.use_count() > 1) cells = MakeShared<ListCells>(*cells);  // copied values share it
  return cells;
}

LineIndex* KivValue::Lines() const {
  if (lines_) return lines_.get();
  const QString& v = Text();
  // empty texts all look alike: one is indexed at once
  if (!marked_ && !v.isEmpty()) {
    marked_ = true;
    return nullptr;
  }
  lines_ = MakeShared<LineIndex>(v);
  marked_ = true;
  return lines_.get();
}

Shared<LineIndex> KivValue::TakeLines() {
  Lines();
  Shared<LineIndex> lines = std::move(lines_);
  Forget();
  if (lines && lines.use_count() > 1) lines = MakeShared<LineIndex>(*lines);  // copied values share it
  return lines;
}

QChar* KivValue::Extend(qsizetype more) { return ExtendText(EditText(), more); }

void KivValue::Append(QStringView piece) {
  QChar* d = Extend(piece.size());
  if (piece.size() > 16) {
    std::copy(piece.begin(), piece.end(), d);
    return;
  }
  for (QChar c : piece) *d++ = c;  // mostly a few characters: no call of memmove
}

}  // namespace kiv
