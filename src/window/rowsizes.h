// The sizes of a list's rows, measured once. A list view in list mode lays
// out every row again after each change of its rows, asking each row's size;
// measuring a row shapes its text, so a list filled row by row would shape
// every row again at each pump. The delegate keeps each row's measured size
// until the row's data, the rows' order or the view's look changes.
#pragma once
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QListView;

namespace kiv {

class KivRowSizeDelegate : public QStyledItemDelegate {
 public:
  explicit KivRowSizeDelegate(QObject* parent);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Follows the rows of the model (the view's model; called again when it changes).
  void Watch(QAbstractItemModel* model);

 private:
  // What of the view's item options decides a size besides the row itself.
  struct Look {
    QFont font;
    QSize decorationSize;
    int decorationPosition = 0;
    int displayAlignment = 0;
    int features = 0;
    int direction = 0;
    int rectWidth = 0;  // only wrapped text depends on it
    const void* style = nullptr;
    bool operator==(const Look& o) const;
  };
  struct Row {
    const void* item = nullptr;  // the row's own data: a row met at another place is measured anew
    QSize size;
  };
  static Look LookOf(const QStyleOptionViewItem& option);
  void Forget();
  void Inserted(int first, int last);
  void Removed(int first, int last);
  void Changed(int first, int last);

  QPointer<QAbstractItemModel> model_;
  mutable Look look_;
  mutable QList<Row> rows_;
};

// Whether a list's rows may all take the first row's size. A row of one line
// of printable ASCII text, with nothing but its text, is as high as the list's
// font (when the font holds every such character) whatever its characters,
// and a row narrower than the viewport is stretched to the viewport's width;
// so while every row is such a row and is surely narrower than the viewport
// (a bound from its characters' advances, well above its real width), the
// view lays out with uniform item sizes and shapes no row but the first. Any
// other row, a narrower viewport or another font lays out every row again as
// measured.
class KivPlainRows : public QObject {
 public:
  explicit KivPlainRows(QListView* view);  // a child of the view
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kWidest = 4000;  // wider bounds count as other rows
  void Watch(QAbstractItemModel* model);
  bool FontChanged();
  void Recount();
  void Count(int first, int last, int sign);
  qint16 KindOf(int row) const;  // the row's width bound when plain, else -1
  void Refresh();
  bool Fits();

  QListView* view_;
  QPointer<QWidget> viewport_;  // gone once the view is being destroyed
  QPointer<QAbstractItemModel> model_;
  QList<qint16> kinds_;            // one per row
  QList<int> bounds_;              // rows of each width bound
  int widest_ = 0;                 // no plain row's bound is above it
  int others_ = 0;                 // rows that are not plain
  bool reordered_ = false;         // kinds_ no longer in the rows' order
  // the font the bounds were made for, and each ASCII character's advance
  // widened by a quarter line (far more than kerning or rounding ever adds)
  QFont font_;
  bool fontKnown_ = false;
  bool fontPlain_ = false;
  qreal advances_[0x7f - 0x20] = {};
};

}  // namespace kiv
