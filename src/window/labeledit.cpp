// The label-edit protocol, shared by the list view and the tree view.
#include "window/labeledit.h"

#include <QLineEdit>
#include <QPointer>

#include "window/eventsink.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// Runs the procedure with a cleared answer; its answer, or "refused" when the
// control went while it ran.
bool Refused(KivObject* control, const QString& typeWord, const QString& suffix, const QString* newText) {
  xEventHandle* sink = EventSinkOf(control);
  if (!sink) return false;  // no sink, no program to ask
  QPointer<KivObject> alive = control;
  QPointer<xEventHandle> s = sink;
  sink->LabelEditCancel = false;
  if (newText) sink->LabelEditText = *newText;
  sink->Plain(typeWord, suffix);
  if (!alive || !s) return true;
  return s->LabelEditCancel;
}

}  // namespace

bool BeforeLabelEdit(KivObject* control, const QString& typeWord) {
  if (!control) return false;
  return !Refused(control, typeWord, QStringLiteral("のラベル編集直前"), nullptr);
}

bool AfterLabelEdit(KivObject* control, const QString& typeWord, const QString& newText) {
  if (!control) return false;
  return !Refused(control, typeWord, QStringLiteral("のラベル編集直後"), &newText);
}

LabelEditDelegate::LabelEditDelegate(const QString& typeWord, QObject* parent)
    : QStyledItemDelegate(parent), typeWord_(typeWord) {}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return QStyledItemDelegate::setModelData(editor, model, index);
  const QString text = line->text();
  QPointer<QAbstractItemModel> m = model;
  const QPersistentModelIndex at(index);
  if (!AfterLabelEdit(ObjectOf(editor), typeWord_, text)) return;
  if (m && at.isValid()) m->setData(at, text, Qt::EditRole);
}

}  // namespace kiv
