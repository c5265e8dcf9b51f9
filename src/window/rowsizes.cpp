/*
 * Spares a list view from measuring its rows again and again, in two separate ways:
 * KivRowSizeDelegate answers sizeHint from a size kept per top-level row, and KivPlainRows tallies
 * a width bound per row to decide whether the view may use uniform item sizes. Both mirror the
 * model's rows in a list of their own, kept in step by the model's signals, and build it again
 * when a signal doesn't fit it. In KivPlainRows changes to the tallies, the font or the viewport's
 * width end in Refresh, which lays the view out again only when the decision flips.
 */
#include "window/rowsizes.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QListView>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

namespace kiv {

KivRowSizeDelegate::KivRowSizeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Equal fonts can still differ in which attributes were set explicitly, which decides what they
// inherit, so the resolve masks are compared too.
bool KivRowSizeDelegate::Look::operator==(const Look& o) const {
  return style == o.style && features == o.features && decorationSize == o.decorationSize &&
         decorationPosition == o.decorationPosition && displayAlignment == o.displayAlignment &&
         direction == o.direction && rectWidth == o.rectWidth && font == o.font &&
         font.resolveMask() == o.font.resolveMask();
}

KivRowSizeDelegate::Look KivRowSizeDelegate::LookOf(const QStyleOptionViewItem& option) {
  Look l;
  l.font = option.font;
  l.decorationSize = option.decorationSize;
  l.decorationPosition = int(option.decorationPosition);
  l.displayAlignment = int(option.displayAlignment);
  l.features = int(option.features);
  l.direction = int(option.direction);
  // The width stays 0 for text that doesn't wrap, so widening such a list from 300 to 400 pixels
  // leaves the look equal and keeps the measured sizes.
  l.rectWidth = option.features & QStyleOptionViewItem::WrapText ? option.rect.width() : 0;
  l.style = option.widget ? static_cast<const void*>(option.widget->style()) : nullptr;
  return l;
}

// Rows of another model, a row whose data moved elsewhere or a new look are measured as new.
QSize KivRowSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // rows_ is indexed by the row number alone, so child rows, other columns and other models must
  // bypass it or they would take a top-level row's size.
  if (!model_ || index.model() != model_.data() || index.parent().isValid() || index.column() != 0)
    return QStyledItemDelegate::sizeHint(option, index);
  const Look look = LookOf(option);
  if (!(look == look_)) {
    look_ = look;
    // Entries are blanked rather than removed, which keeps the list as long as the model.
    for (Row& r : rows_) r = Row{};
  }
  const int row = index.row();
  const void* item = index.internalPointer();
  // A blank entry has a null item, so the test for a non-null item also keeps an unmeasured size
  // from being returned. Rows without an internal pointer are measured at each call.
  if (row < rows_.size() && item && rows_[row].item == item) return rows_[row].size;
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (row < rows_.size() && item) rows_[row] = Row{item, size};
  return size;
}

void KivRowSizeDelegate::Watch(QAbstractItemModel* model) {
  if (model_ == model) return;
  // Without this the old model's signals would go on editing rows_, which by then mirrors the new
  // model.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  rows_.clear();
  if (!model) return;
  rows_.resize(model->rowCount());
  const auto top = [](const QModelIndex& parent) { return !parent.isValid(); };
  connect(model, &QAbstractItemModel::rowsInserted, this, [this, top](const QModelIndex& p, int first, int last) {
    if (top(p)) Inserted(first, last);
  });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this, top](const QModelIndex& p, int first, int last) {
    if (top(p)) Removed(first, last);
  });
  connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    if (!from.parent().isValid()) Changed(from.row(), to.row());
  });
  connect(model, &QAbstractItemModel::rowsMoved, this, &KivRowSizeDelegate::Forget);
  connect(model, &QAbstractItemModel::layoutChanged, this, &KivRowSizeDelegate::Forget);
  connect(model, &QAbstractItemModel::modelReset, this, &KivRowSizeDelegate::Forget);
}

void KivRowSizeDelegate::Forget() {
  rows_.clear();
  if (model_) rows_.resize(model_->rowCount());
}

void KivRowSizeDelegate::Inserted(int first, int last) {
  // first may equal the size, which is an append: with 5 rows, 5 to 7 adds three blanks and makes
  // 8. A range that can't fit means the mirror is out of step, so it is rebuilt from rowCount.
  if (first < 0 || first > rows_.size() || last < first) return Forget();
  rows_.insert(first, last - first + 1, Row{});
}

void KivRowSizeDelegate::Removed(int first, int last) {
  if (first < 0 || last >= rows_.size() || last < first) return Forget();
  rows_.remove(first, last - first + 1);
}

void KivRowSizeDelegate::Changed(int first, int last) {
  // Clamping lets a range reach past the mirror: with 5 rows, a change of 3 to 9 blanks 3 and 4,
  // and an empty range blanks nothing.
  first = qMax(0, first);
  last = qMin(int(rows_.size()) - 1, last);
  for (int i = first; i <= last; ++i) rows_[i] = Row{};
}

// The view's model is read only here, so it must be set before this object is made.
KivPlainRows::KivPlainRows(QListView* view) : QObject(view), view_(view), viewport_(view->viewport()) {
  view->installEventFilter(this);
  viewport_->installEventFilter(this);
  Watch(view->model());
}

// A view being destroyed has lost its parts before it would clear a guard of
// its own; its viewport, deleted first of its children (before the model,
// whose reset then comes), is the guard: nothing touches the view without it.
bool KivPlainRows::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == viewport_.data() ? t == QEvent::Resize : t == QEvent::FontChange || t == QEvent::StyleChange)
    Refresh();
  return false;
}

void KivPlainRows::Watch(QAbstractItemModel* model) {
  model_ = model;
  if (!model) return;
  const auto top = [](const QModelIndex& parent) { return !parent.isValid(); };
  connect(model, &QAbstractItemModel::rowsInserted, this, [this, top](const QModelIndex& p, int first, int last) {
    if (!top(p)) return;
    // After a reorder kinds_ no longer tells which kind belongs to which row, so single rows can't
    // be taken in or out and everything is counted afresh.
    if (reordered_ || first < 0 || first > kinds_.size() || last < first) return Recount();
    // The zeros are placeholders not yet in the tallies; Count must follow at once to replace them
    // and count the real kinds.
    kinds_.insert(first, last - first + 1, qint16(0));
    Count(first, last, 1);
    Refresh();
  });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this, top](const QModelIndex& p, int first, int last) {
    if (!top(p)) return;
    if (reordered_ || first < 0 || last >= kinds_.size() || last < first) return Recount();
    // Count reads the kinds being taken out, so it has to run before they are removed.
    Count(first, last, -1);
    kinds_.remove(first, last - first + 1);
    Refresh();
  });
  connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    if (from.parent().isValid()) return;
    if (reordered_) return Recount();
    const int first = qMax(0, from.row()), last = qMin(int(kinds_.size()) - 1, to.row());
    if (first > last) return;
    // The data has already changed here, so the old kinds come from kinds_; only then are the new
    // ones read from the model.
    Count(first, last, -1);
    Count(first, last, 1);
    Refresh();
  });
  // rows in another order keep the counts; the kinds are found again when next needed
  const auto reordered = [this] {
    if (model_->rowCount() != kinds_.size()) return Recount();
    reordered_ = true;
  };
  connect(model, &QAbstractItemModel::rowsMoved, this, reordered);
  connect(model, &QAbstractItemModel::layoutChanged, this, reordered);
  connect(model, &QAbstractItemModel::modelReset, this, &KivPlainRows::Recount);
  Recount();
}

// A font other than the one the bounds were made for makes every row's bound again.
bool KivPlainRows::FontChanged() {
  const QFont font = view_->font();
  if (fontKnown_ && font == font_ && font.resolveMask() == font_.resolveMask()) return false;
  font_ = font;
  fontKnown_ = true;
  const QRawFont raw = QRawFont::fromFont(font);
  const QFontMetricsF metrics(font);
  fontPlain_ = raw.isValid();
  for (char16_t c = 0x20; c < 0x7f && fontPlain_; ++c) {
    fontPlain_ = raw.supportsCharacter(QChar(c));
    // With an advance of 7 and a line height of 16, a character counts as 7 + 4 = 11, so ten of
    // them make a bound of 110.
    advances_[c - 0x20] = metrics.horizontalAdvance(QChar(c)) + metrics.height() / 4;
  }
  return true;
}

void KivPlainRows::Recount() {
  if (!viewport_) return;
  FontChanged();
  reordered_ = false;
  kinds_.fill(qint16(0), model_ ? model_->rowCount() : 0);
  bounds_.fill(0, kWidest + 1);
  widest_ = 0;
  others_ = 0;
  if (!kinds_.isEmpty()) Count(0, int(kinds_.size()) - 1, 1);
  Refresh();
}

// sign 1 takes the rows' present kinds in, -1 takes the kinds they were counted with out.
void KivPlainRows::Count(int first, int last, int sign) {
  // With bounds 80, 120 and 120, taking out one 120 leaves widest_ at 120; taking out the other
  // walks it down to 80.
  for (int row = first; row <= last; ++row) {
    if (sign > 0) kinds_[row] = KindOf(row);
    const qint16 kind = kinds_[row];
    if (kind < 0) {
      others_ += sign;
      continue;
    }
    bounds_[kind] += sign;
    if (sign > 0) widest_ = qMax(widest_, int(kind));
  }
  while (widest_ > 0 && bounds_[widest_] == 0) --widest_;
}

qint16 KivPlainRows::KindOf(int row) const {
  if (!fontPlain_) return -1;
  const QModelIndex index = model_->index(row, 0);
  // Any of these would give the row a size that its text and the list's font alone don't decide.
  for (int role : {Qt::DecorationRole, Qt::FontRole, Qt::CheckStateRole, Qt::SizeHintRole})
    if (index.data(role).isValid()) return -1;
  const QVariant value = index.data(Qt::DisplayRole);
  if (value.userType() != QMetaType::QString) return -1;
  const QString text = value.toString();
  if (text.isEmpty()) return -1;
  qreal bound = 0;
  for (QChar c : text) {
    // This also turns away line breaks and tabs, which lie below 0x20.
    if (c.unicode() < 0x20 || c.unicode() >= 0x7f) return -1;
    bound += advances_[c.unicode() - 0x20];
  }
  // Rounding up keeps it a bound: 3999.2 becomes 4000, the last index of bounds_.
  return bound < kWidest ? qint16(qCeil(bound)) : qint16(-1);
}

// The widest plain row's bound and the text's margins must leave the viewport
// room even with a vertical scroll bar still to come.
bool KivPlainRows::Fits() {
  QStyle* style = view_->style();
  // A focus margin of 2 gives 2 * (2 + 1) + 2 = 8. A widest bound of 290 then needs a room above
  // 298: a 300 pixel viewport will do with the scroll bar showing, but not if 17 pixels must be
  // held back for it.
  const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + 2;
  int room = view_->viewport()->width();
  if (!view_->verticalScrollBar()->isVisible())
    room -= style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_->verticalScrollBar());
  return widest_ + margins < room;
}

void KivPlainRows::Refresh() {
  if (!viewport_) return;
  // Recount calls Refresh again, but the new font is stored by then, so the second call goes on
  // instead of looping.
  if (FontChanged()) return Recount();
  const bool uniform = others_ == 0 && !kinds_.isEmpty() && view_->viewMode() == QListView::ListMode &&
                       view_->flow() == QListView::TopToBottom && !view_->isWrapping() && view_->spacing() == 0 &&
                       !view_->gridSize().isValid() && Fits();
  if (uniform == view_->uniformItemSizes()) return;
  view_->setUniformItemSizes(uniform);
  view_->doItemsLayout();
}

}  // namespace kiv
