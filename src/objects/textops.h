// The editing operations of text objects (text boxes, combo boxes, rich
// text): what the clipboard, insert and undo commands ask of them.
#pragma once
#include <QString>

class QWidget;

namespace kiv {

class KivObject;

// The editor behind the object: a text box's own, a combo box's line, the
// rich text's inner editor; none for other objects and for a combo box the
// user cannot type in.
QWidget* TextEditorOf(const KivObject* obj);
// Text boxes and rich text: the objects the find and replace dialogs work on
// (a combo box has no such dialog).
bool TakesFindDialog(const KivObject* obj);
// The editor's own action: "copy", "paste", "cut", "selectAll" or "undo".
// False when the object has no editor.
bool RunTextAction(const KivObject* obj, const char* action);
// The selection becomes the text, or the text goes in at the caret.
bool InsertText(const KivObject* obj, const QString& text);
// The whole text is emptied.
bool ClearText(const KivObject* obj);
// What the window message WM_CLEAR does to a text box: its selection goes.
void ClearSelection(KivObject* obj);

}  // namespace kiv
