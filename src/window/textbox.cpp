// The text-editing members of a text box, over a QLineEdit (one line) or a
// QPlainTextEdit (many lines, positions converted to CR LF counting).
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <climits>

#include "window/controls.h"
#include "window/events.h"
#include "window/kivwindow.h"
#include "window/textpositions.h"

namespace kiv {

namespace {

// A box has one of the two widgets, so a null result here sends the caller to the other branch.
QLineEdit* LineOf(const KivTextObject* o) { return qobject_cast<QLineEdit*>(o->Widget()); }
QPlainTextEdit* EditOf(const KivTextObject* o) { return qobject_cast<QPlainTextEdit*>(o->Widget()); }

// Selection ends in document positions.
void SelectionOf(const KivTextObject* o, int& start, int& end) {
  if (QLineEdit* l = LineOf(o)) {
    // With nothing selected QLineEdit gives -1 as the selection start, so the cursor position
    // serves as both ends.
    start = l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    end = l->hasSelectedText() ? l->selectionEnd() : start;
  } else {
    const QTextCursor c = EditOf(o)->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
}

void Select(KivTextObject* o, int start, int end) {
  if (QLineEdit* l = LineOf(o)) {
    const int size = int(l->text().size());
    start = qBound(0, start, size);
    // The lower bound is start, so a reversed range becomes an empty one at start.
    end = qBound(start, end, size);
    if (end > start) l->setSelection(start, end - start);
    else l->setCursorPosition(start);
    return;
  }
  QPlainTextEdit* e = EditOf(o);
  // The count includes the final paragraph separator: an empty document counts 1, and its last
  // valid position is 0.
  const int size = e->document()->characterCount() - 1;
  QTextCursor c(e->document());
  c.setPosition(qBound(0, start, size));
  // The anchor stays at start and the caret lands on end.
  c.setPosition(qBound(0, end, size), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

QString DocumentOf(const KivTextObject* o) {
  return LineOf(o) ? LineOf(o)->text() : EditOf(o)->toPlainText();
}

// One line needs no conversion. In a multi-line box holding "a\nb", document position 2 is text
// position 3.
int TextPosition(const KivTextObject* o, int documentPosition) {
  return LineOf(o) ? documentPosition : TextPositionOf(DocumentOf(o), documentPosition);
}

int DocumentPosition(const KivTextObject* o, int textPosition) {
  return LineOf(o) ? textPosition : DocumentPositionOf(DocumentOf(o), textPosition);
}

}  // namespace

QString KivTextObject::Text() const {
  if (QLineEdit* l = LineOf(this)) return l->text();
  if (QPlainTextEdit* e = EditOf(this)) return TextOfDocument(e->toPlainText());
  return QString();
}

void KivTextObject::SetText(const QString& t) {
  if (QLineEdit* l = LineOf(this)) l->setText(t);
  else if (QPlainTextEdit* e = EditOf(this)) e->setPlainText(DocumentOfText(t));
}

bool KivTextObject::MultiLine() const { return EditOf(this) != nullptr; }

void KivTextObject::SetScrollBars(int s) {
  // Kept even for a one-line box, because SetWraps reads it after the box has become multi-line.
  scrollBars_ = s;
  QPlainTextEdit* e = EditOf(this);
  if (!e) return;
  // 1 is the horizontal bar, 2 the vertical one, 3 both.
  e->setHorizontalScrollBarPolicy(s == 1 || s == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  e->setVerticalScrollBarPolicy(s == 2 || s == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  // without a horizontal bar the lines wrap
  e->setLineWrapMode(s == 1 || s == 3 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// A character of its own is drawn through the style sheet; one line only.
void KivTextObject::SetPasswordChar(const QString& c) {
  passwordChar_ = c.left(1);
  QLineEdit* l = LineOf(this);
  if (!l) return;
  l->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
  // The style sheet takes the character as its code number: "*" becomes 42. An empty sheet takes
  // the setting away again.
  l->setStyleSheet(passwordChar_.isEmpty()
                       ? QString()
                       : QStringLiteral("QLineEdit { lineedit-password-character: %1 }").arg(passwordChar_.at(0).unicode()));
}

void KivTextObject::SetMaxLength(int n) {
  if (n < 0) return;
  maxLength_ = n;
  // 0 means no limit. QPlainTextEdit has no length limit of its own, so the multi-line box is held
  // to it by eventFilter, which reads maxLength_ at each event; installing the filter again does
  // not double it.
  if (QLineEdit* l = LineOf(this)) l->setMaxLength(n == 0 ? INT_MAX : n);
  else Widget()->installEventFilter(this);
}

bool KivTextObject::Locked() const {
  return LineOf(this) ? LineOf(this)->isReadOnly() : EditOf(this)->isReadOnly();
}

void KivTextObject::SetLocked(bool on) {
  if (QLineEdit* l = LineOf(this)) l->setReadOnly(on);
  else EditOf(this)->setReadOnly(on);
}

void KivTextObject::SetIMEMode(int mode) {
  if (mode < 0 || mode > 8) return;
  imeMode_ = mode;
  // Mode 3 alone turns the input method off; the other modes are just stored.
  Widget()->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
}

int KivTextObject::SelStart() const {
  int start = 0, end = 0;
  SelectionOf(this, start, end);
  return TextPosition(this, start);
}

// The selection begins there and is empty.
void KivTextObject::SetSelStart(int start) {
  if (start < 0) return;
  const int at = DocumentPosition(this, start);
  Select(this, at, at);
}

int KivTextObject::SelLength() const {
  int start = 0, end = 0;
  SelectionOf(this, start, end);
  // Each end is converted before subtracting, so a line end inside the selection counts two: in
  // "ab\ncd", document positions 1 to 4 are text positions 1 to 5, length 4.
  return TextPosition(this, end) - TextPosition(this, start);
}

void KivTextObject::SetSelLength(int length) {
  if (length < 0) return;
  int start = 0, end = 0;
  SelectionOf(this, start, end);
  // The length is added in text positions and the sum converted back. In "a\nb" from 0, length 2
  // ends between CR and LF, so only "a" is selected. A length past the end is clamped in Select.
  Select(this, start, DocumentPosition(this, TextPosition(this, start) + length));
}

QString KivTextObject::SelText() const {
  int start = 0, end = 0;
  SelectionOf(this, start, end);
  const QString selected = DocumentOf(this).mid(start, end - start);
  return LineOf(this) ? selected : TextOfDocument(selected);
}

void KivTextObject::SetSelText(const QString& t) {
  if (QLineEdit* l = LineOf(this)) {
    // Replaces the selection, or inserts at the cursor when there is none.
    l->insert(t);
    return;
  }
  QTextCursor c = EditOf(this)->textCursor();
  c.insertText(DocumentOfText(t));
  EditOf(this)->setTextCursor(c);
}

bool KivTextObject::Modified() const {
  return LineOf(this) ? LineOf(this)->isModified() : EditOf(this)->document()->isModified();
}

void KivTextObject::SetModified(bool on) {
  if (QLineEdit* l = LineOf(this)) l->setModified(on);
  else EditOf(this)->document()->setModified(on);
}

int KivTextObject::LineCount() const { return LineOf(this) ? 1 : int(ShownLinesOf(EditOf(this)).size()); }

// The box scrolls by shown lines.
int KivTextObject::FirstShownLine() const { return LineOf(this) ? 1 : EditOf(this)->verticalScrollBar()->value() + 1; }

QString KivTextObject::CaretLineText() const {
  if (QLineEdit* l = LineOf(this)) return l->text();
  QPlainTextEdit* e = EditOf(this);
  const QList<ShownLine> lines = ShownLinesOf(e);
  // ShownLinesOf returns at least one line, even for an empty box, so the index is valid.
  const ShownLine& line = lines[ShownLineOf(lines, e->textCursor().position())];
  return e->toPlainText().mid(line.start, line.length);
}

void KivTextObject::SelectionStartPlace(int& line, int& column) const {
  int start = 0, end = 0;
  SelectionOf(this, start, end);
  if (LineOf(this)) {
    line = 1;
    column = start + 1;
    return;
  }
  const QList<ShownLine> lines = ShownLinesOf(EditOf(this));
  const int i = ShownLineOf(lines, start);
  line = i + 1;
  // Counted from the start of the shown line, not of the paragraph: position 7 in a line that
  // starts at 5 is column 3.
  column = start - lines[i].start + 1;
}

bool KivTextObject::Wraps() const { return EditOf(this) && EditOf(this)->lineWrapMode() != QPlainTextEdit::NoWrap; }

void KivTextObject::SetWraps(bool on) {
  if (on && LineOf(this)) BecomeMultiLine();
  if (!EditOf(this)) return;
  // Wrapping hangs on the horizontal bar in SetScrollBars, so this only changes that bit and keeps
  // the vertical one: 3 becomes 2 when wrapping goes on, and 2 becomes 3 when it goes off.
  SetScrollBars(on ? scrollBars_ & 2 : scrollBars_ | 1);
}

// The facade moves to a new widget in the old one's place; its id, name,
// anchor, それ and 情報 go with it.
void KivTextObject::BecomeMultiLine() {
  // Must be called while the widget is still a QLineEdit, as old is used without a test.
  QLineEdit* old = LineOf(this);
  auto* e = new QPlainTextEdit(old->parentWidget());
  e->setGeometry(old->geometry());
  e->setFont(old->font());
  e->setPalette(old->palette());
  e->setAutoFillBackground(old->autoFillBackground());
  e->setToolTip(old->toolTip());
  if (old->testAttribute(Qt::WA_SetCursor)) e->setCursor(old->cursor());
  e->setEnabled(old->isEnabled());
  e->setReadOnly(old->isReadOnly());
  e->setAttribute(Qt::WA_InputMethodEnabled, old->testAttribute(Qt::WA_InputMethodEnabled));
  e->setPlainText(old->text());
  // After setPlainText, which resets the modified flag.
  e->document()->setModified(old->isModified());
  // Takes the old widget's place in the stacking order, so overlapping controls keep their order.
  e->stackUnder(old);
  // Read before hide(), which changes both. isHidden rather than isVisible, so a box in a window
  // not yet shown still counts as shown.
  const bool shown = !old->isHidden(), focused = old->hasFocus();
  // Cut before hiding, so that the old widget's signals no longer reach anyone during the change.
  old->disconnect();
  old->hide();
  // Must come before the old widget is deleted, since a QObject takes its children with it.
  // deleteLater keeps the old widget alive until the event loop runs, in case this call came from
  // one of its own events.
  setParent(e);
  old->deleteLater();
  // Events connected to the old widget do not follow the facade, so the router wires it again.
  if (KivWindow* w = Window(); w && w->Router()) w->Router()->Wire(this);
  // The limit was held by the QLineEdit itself; the new widget needs the filter for it.
  if (maxLength_ > 0) e->installEventFilter(this);
  e->setVisible(shown);
  if (focused) e->setFocus();
}

// A multi-line box refuses what the user types or pastes beyond its limit.
bool KivTextObject::RefusesTyping(QObject* watched, QEvent* e) const {
  QPlainTextEdit* edit = EditOf(this);
  if (!edit || maxLength_ <= 0 || watched != edit) return false;
  const QString typed = TextTypedBy(e);
  // Keys that type nothing, such as Backspace and the arrows, pass, so a full box can still be
  // shortened.
  if (typed.isEmpty()) return false;
  // Sizes are in text characters: what is there, less the selection about to be replaced, plus the
  // new text with each "\n" counted twice. With limit 10, 8 characters and 2 selected, pasting
  // "a\nb" gives 8 - 2 + 3 + 1 = 10 and is let in.
  return Text().size() - SelText().size() + DocumentOfText(typed).size() + typed.count(u'\n') > maxLength_;
}

bool KivTextObject::eventFilter(QObject* watched, QEvent* e) {
  // True stops the event before the box sees it; otherwise the base class decides.
  return RefusesTyping(watched, e) || KivStyledObject::eventFilter(watched, e);
}

}  // namespace kiv
