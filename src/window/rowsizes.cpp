#include "window/rowsizes.h"

#include <QAbstractItemModel>
#include <QStyle>

namespace kiv {

KivRowSizeDelegate::KivRowSizeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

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
  l.rectWidth = option.features & QStyleOptionViewItem::WrapText ? option.rect.width() : 0;
  l.style = option.widget ? static_cast<const void*>(option.widget->style()) : nullptr;
  return l;
}

// Rows of another model, a row whose data moved elsewhere or a new look are measured as new.
QSize KivRowSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!model_ || index.model() != model_.data() || index.parent().isValid() || index.column() != 0)
    return QStyledItemDelegate::sizeHint(option, index);
  const Look look = LookOf(option);
  if (!(look == look_)) {
    look_ = look;
    for (Row& r : rows_) r = Row{};
  }
  const int row = index.row();
  const void* item = index.internalPointer();
  if (row < rows_.size() && item && rows_[row].item == item) return rows_[row].size;
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (row < rows_.size() && item) rows_[row] = Row{item, size};
  return size;
}

void KivRowSizeDelegate::Watch(QAbstractItemModel* model) {
  if (model_ == model) return;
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
  if (first < 0 || first > rows_.size() || last < first) return Forget();
  rows_.insert(first, last - first + 1, Row{});
}

void KivRowSizeDelegate::Removed(int first, int last) {
  if (first < 0 || last >= rows_.size() || last < first) return Forget();
  rows_.remove(first, last - first + 1);
}

void KivRowSizeDelegate::Changed(int first, int last) {
  first = qMax(0, first);
  last = qMin(int(rows_.size()) - 1, last);
  for (int i = first; i <= last; ++i) rows_[i] = Row{};
}

}  // namespace kiv
