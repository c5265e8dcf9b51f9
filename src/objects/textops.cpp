/*
 * Carries out editing commands on whichever Qt editor stands behind a text object. TextEditorOf
 * finds that widget, and the insert, clear and named-action functions work on its answer, so a
 * combo box is handled as the QLineEdit inside it. ClearSelection looks up the widget on its own,
 * without the test for a text object.
 */
#include "objects/textops.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "objects/creation.h"
#include "window/kivobject.h"
#include "window/richtext.h"

namespace kiv {

namespace {

// Multi-line editors hold their line ends as "\n"; the language writes CRLF.
QString EditorText(const QString& text) {
  QString t = text;
  // Only CRLF pairs are turned: "a\r\nb" becomes "a\nb", while a lone "\r" stays.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

}  // namespace

QWidget* TextEditorOf(const KivObject* obj) {
  if (!IsTextObj(obj)) return nullptr;
  QWidget* w = obj->Widget();
  // lineEdit() is null for a combo box that is not editable, which callers see as no editor.
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return w;
  // a rich text is a container around its editor
  return RichBoxOf(obj);
}

bool TakesFindDialog(const KivObject* obj) {
  return IsTextObj(obj) && !obj->ControlName().startsWith(QLatin1String("Combo"));
}

bool RunTextAction(const KivObject* obj, const char* action) {
  QWidget* editor = TextEditorOf(obj);
  if (!editor) return false;
  // The action is called by its slot name and the outcome is not looked at, so true means only
  // that an editor was found.
  QMetaObject::invokeMethod(editor, action);
  return true;
}

bool InsertText(const KivObject* obj, const QString& text) {
  QWidget* editor = TextEditorOf(obj);
  // qobject_cast of a null editor gives null, so an object without an editor falls through to
  // false.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->insert(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
    plain->insertPlainText(EditorText(text));
  } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
    rich->insertPlainText(EditorText(text));
  } else {
    return false;
  }
  return true;
}

bool ClearText(const KivObject* obj) {
  QWidget* editor = TextEditorOf(obj);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->clear();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->clear();
  else if (auto* rich = qobject_cast<QTextEdit*>(editor)) rich->clear();
  else return false;
  return true;
}

void ClearSelection(KivObject* obj) {
  QWidget* w = obj->Widget();
  if (QTextEdit* rich = RichBoxOf(obj)) w = rich;  // the container's inner box
  if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    // Without a selection del() would delete the character right of the caret, hence the test.
    if (line->hasSelectedText()) line->del();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    // textCursor() is a copy, but removing through it edits the document itself; with nothing
    // selected it does nothing.
    plain->textCursor().removeSelectedText();
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->textCursor().removeSelectedText();
  }
}

}  // namespace kiv
