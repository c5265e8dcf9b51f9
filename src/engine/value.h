// A value of the language: its text, and what is read out of that text once
// and kept beside it (its number, its list cells, its dictionary lines).
#pragma once
#include <QString>
#include <algorithm>
#include <QStringView>
#include <vector>

#include "engine/shared.h"
#include "engine/text.h"

namespace kiv {

class LineIndex;

// The cells of a value used as a list: where its separators stand and, once a
// cell is written as a whole number, that number (NaN for a cell read from the
// text), so a numeric read takes it without parsing the cell again.
struct ListCells {
  std::vector<qsizetype> separators;
  std::vector<double> numbers;  // empty, or one per cell
};

// The one owner of a value's representations. The text is the value; the number, the
// cells and the line index are read out of it and are good for the present
// text only: every change of the text is made here and lets them go, except
// where an edit keeps one in step and hands it back (KeepCells, KeepLines).
// A number may stand for the text, which is then written when first read.
// A number kept beside a written text is always the number that text reads as.
// Copies share the text and the representations; an edit in place of a shared one
// copies it first.
class KivValue {
 public:
  KivValue() = default;
  KivValue(const QString& text) : text_(text) {}
  KivValue& operator=(const QString& text) {
    SetText(text);
    return *this;
  }

  // The value as text (a number standing alone is written now).
  [[gnu::always_inline]] const QString& Text() const {
    if (state_ & kAlone) [[unlikely]]
      WriteNumberText();
    return text_;
  }
  operator const QString&() const { return Text(); }
  bool isEmpty() const { return !(state_ & kAlone) && text_.isEmpty(); }
  friend bool operator==(const KivValue& a, const QString& b) { return a.Text() == b; }

  // A new text: every representation of the old one goes.
  void SetText(const QString& text) {
    text_ = text;
    Forget();
  }
  void SetText(QString&& text) {
    text_ = std::move(text);
    Forget();
  }
  // A new text of these characters (not a part of this value's own text),
  // written over the old one where this value alone holds it and it has about
  // as much room: a variable given one short text after another allocates none.
  void SetChars(QStringView chars) {
    const qsizetype room = text_.capacity();
    if (!(state_ & kAlone) && room >= chars.size() && room <= 2 * chars.size() + 64 && text_.isDetached()) {
      text_.resize(chars.size());
      std::copy(chars.begin(), chars.end(), text_.data());
    } else {
      text_ = chars.toString();
    }
    Forget();
  }
  void clear() {
    text_.clear();
    Forget();
  }
  // A variable's number: a whole number below 1E15 stands alone (its text
  // reads back as it); any other gets its text at once and the number that
  // text reads as, as every reader of the text would.
  void SetNumber(double number) {
    if (IsExactWhole(number)) [[likely]] {
      HoldNumber(number);
      return;
    }
    SetNumberThroughText(number);
  }
  // Any number standing alone until read as text (それ: a result passes as it came).
  void HoldNumber(double number) {
    text_.clear();
    Forget();
    number_ = number;
    state_ = kAlone;
  }
  // A text and the number it reads as.
  void SetTextAndNumber(const QString& text, double number) {
    SetText(text);
    number_ = number;
    state_ = kNumber;
  }
  // Takes another value as its text gives it: a number standing alone passes
  // as a number only while its text reads back as the same number.
  void CopyFrom(const KivValue& o) {
    if ((o.state_ & kAlone) && IsExactWhole(o.number_)) {
      HoldNumber(o.number_);
      return;
    }
    SetText(o.Text());  // its number is read from this text, as any reader of the text would
  }

  // The number standing alone for the text (not written yet), as it was given.
  [[gnu::always_inline]] bool NumberAlone(double& out) const {
    if (!(state_ & kAlone)) return false;
    out = number_;
    return true;
  }
  // The same, only for a whole number below 1E15 (reads as it passes).
  [[gnu::always_inline]] bool WholeAlone(double& out) const {
    if (!(state_ & kAlone) || !IsExactWhole(number_)) return false;
    out = number_;
    return true;
  }
  // A loop counter standing alone as a whole number: one more in place, while it
  // stays below 1E15. False: nothing changed.
  [[gnu::always_inline]] bool StepWhole(double& now) {
    if (!(state_ & kAlone) || !(number_ + 1 < 1e15)) return false;
    now = number_ += 1;
    return true;
  }
  // The number the value reads as, read from the text once per text.
  [[gnu::always_inline]] bool ToNumber(double& out) const {
    if (state_ & (kAlone | kNumber)) [[likely]] {
      out = number_;
      return true;
    }
    return ReadNumber(out);
  }

  // The cells of the value used as a list, found once per text.
  [[gnu::always_inline]] const ListCells& Cells() const {
    if (!cells_) [[unlikely]]
      FindCells();
    return *cells_;
  }
  // The cells are separated by "," alone (no 「、」 or 「，」).
  bool CellsAllCommas() const { return Cells(), allCommas_; }
  // The cells of a list text just made (its separators "," alone, as a split
  // writes them), for the value that next looks for cells: taken when it holds
  // that very text, let go otherwise.
  static void OfferCells(const QString& text, Shared<ListCells> cells);

  // The line index of the value used as a dictionary or table. A text is
  // indexed the second time it is used by key or row (the first time only
  // marks it), so a value replaced between single look-ups costs no more than
  // a search. Null: the text is to be searched.
  LineIndex* Lines() const;
  // The value was just given by a write by key or row: indexed when so used again.
  void MarkLines() {
    Text();
    lines_.reset();
    marked_ = true;
  }
  // The index as shared with copies of this value (null when none).
  const Shared<LineIndex>& LinesShare() const { return lines_; }

  // Edits in place. The text to change, all representations let go; what an edit keeps in
  // step is taken first and handed back after.
  QString& EditText() {
    Text();
    Forget();
    return text_;
  }
  // The cells, this value's own, for an edit that keeps them in step.
  Shared<ListCells> TakeCells();
  void KeepCells(Shared<ListCells> cells) {
    cells_ = std::move(cells);
    allCommas_ = true;
  }
  // The line index, this value's own, for an edit that keeps it in step.
  Shared<LineIndex> TakeLines();
  void KeepLines(Shared<LineIndex> lines) {
    lines_ = std::move(lines);
    marked_ = true;
  }
  // `more` characters added at the end, for the caller to write: the text keeps
  // spare room, so a value that grows at its end grows in linear time.
  QChar* Extend(qsizetype more);
  void Append(QStringView piece);

 private:
  enum : quint8 { kAlone = 1, kNumber = 2, kNoNumber = 4 };
  void Forget() {
    state_ = 0;
    if (cells_) cells_.reset();
    if (lines_) lines_.reset();
    marked_ = false;
  }
  void WriteNumberText() const;
  void SetNumberThroughText(double number);
  bool ReadNumber(double& out) const;
  void FindCells() const;

  mutable QString text_;
  mutable double number_ = 0;
  mutable quint8 state_ = 0;
  mutable bool allCommas_ = true;
  mutable bool marked_ = false;  // used by key or row once: indexed at the next use
  mutable Shared<ListCells> cells_;
  mutable Shared<LineIndex> lines_;
};

}  // namespace kiv
