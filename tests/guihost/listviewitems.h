// Where the test host acts on a list view: a row (by its
// text, 選択 or <n>番目) or a column header (見出しの<n>番目, 見出しの<caption>),
// and the editor of a label being edited.
#pragma once
#include <QPoint>
#include <QString>

class QWidget;

namespace kiv {

bool IsListView(const QWidget* control);
// The widget and the point a click on the item goes to; the problem, or "".
QString ListViewItemAt(QWidget* control, const QString& item, QWidget*& target, QPoint& at);
// The open label editor, or none.
QWidget* ListViewEditor(QWidget* control);

}  // namespace kiv
