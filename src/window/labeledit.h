// Label editing of list views and tree views: the program may refuse an edit
// before it starts (のラベル編集直前) and may refuse the typed label after it
// (のラベル編集直後), through the control's own event sink, whose
// LabelEditText and LabelEditCancel the settings ラベル編集後 and
// ラベル編集中止 read and write.
#pragma once
#include <QString>
#include <QStyledItemDelegate>

namespace kiv {

class KivObject;

// Before an edit starts. True when it may start: no procedure refused it and
// the control is still there afterwards (a procedure may delete it).
bool BeforeLabelEdit(KivObject* control, const QString& typeWord);

// After the user finished an edit with `newText`. True when the control takes
// the new label; false keeps the old one (refused, or the control is gone).
bool AfterLabelEdit(KivObject* control, const QString& typeWord, const QString& newText);

// The delegate of a view whose labels the user edits: a finished edit asks the
// program (AfterLabelEdit) before the model takes the text. The control is
// the facade of the view's widget, found when the edit ends.
class LabelEditDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  LabelEditDelegate(const QString& typeWord, QObject* parent);
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  QString typeWord_;
};

}  // namespace kiv
