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

}  // namespace kiv
