/*
 * Finds and replaces text in an edit widget, driven by button presses or, headless, by answers.
 * ShowFindDialog lets one dialog run at a time and waits in RunDesktop or RunHeadless; both turn a
 * press into a flag word for HandleFindMessage. That function keeps nothing between presses: the
 * widget's own caret and selection mark where the last search stopped, and the next one starts
 * from there. TextTarget hides the differences between the three Qt edit classes.
 */
#include "objects/finddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/subsystems.h"
#include "platform/dialogs.h"
#include "window/kivobject.h"
#include "window/richtext.h"

namespace kiv {
namespace {

// The four members the dialog works through, on the widget behind the object.
class TextTarget {
 public:
  // a rich text's text is its inner box's
  explicit TextTarget(KivObject* obj)
      : widget_(RichBoxOf(obj) ? RichBoxOf(obj) : obj ? obj->Widget() : nullptr) {}
  QString Text() const {
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(widget_)) return t->toPlainText();
    return QString();
  }
  void SetText(const QString& text) {
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) l->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(widget_)) t->setPlainText(text);
  }
  int SelStart() const {
    // selectionStart() is -1 when nothing is selected, so the caret stands in. FindNext adds
    // SelLength() to this result and needs a real position.
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    QTextCursor c = Cursor();
    return c.isNull() ? 0 : c.selectionStart();
  }
  int SelLength() const {
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) return int(l->selectedText().size());
    QTextCursor c = Cursor();
    return c.isNull() ? 0 : c.selectionEnd() - c.selectionStart();
  }
  QString SelText() const { return Text().mid(SelStart(), SelLength()); }
  void Select(int start, int length) {
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) {
      if (length > 0) l->setSelection(start, length);
      else l->setCursorPosition(start);
      return;
    }
    QTextCursor c = Cursor();
    if (c.isNull()) return;
    // The first call drops the old selection; the second moves the caret but leaves the anchor, so
    // the caret ends behind the selected text. The cursor is a copy, and the widget changes only
    // when SetCursor hands it back.
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    SetCursor(c);
  }
  void SetSelText(const QString& text) {
    if (auto* l = qobject_cast<QLineEdit*>(widget_)) {
      // insert() replaces the selection, as insertText() does below, and leaves the caret behind
      // the new text with nothing selected.
      l->insert(text);
      return;
    }
    QTextCursor c = Cursor();
    if (c.isNull()) return;
    c.insertText(text);
    SetCursor(c);
  }
  bool Alive() const { return widget_ != nullptr; }

 private:
  // A null cursor means the widget is of another class or gone; callers test for it and then do
  // nothing or answer 0.
  QTextCursor Cursor() const {
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) return p->textCursor();
    if (auto* t = qobject_cast<QTextEdit*>(widget_)) return t->textCursor();
    return QTextCursor();
  }
  void SetCursor(const QTextCursor& c) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) p->setTextCursor(c);
    else if (auto* t = qobject_cast<QTextEdit*>(widget_)) t->setTextCursor(c);
  }
  // Turns null when the widget is destroyed, so Alive() becomes false and the casts above give
  // null.
  QPointer<QWidget> widget_;
};

void FindNext(TextTarget& t, const QString& findText, Qt::CaseSensitivity cs) {
  // Starting behind the selection keeps the last match from being found again. For abc in abcabc
  // the first match covers 0 to 3, the next search starts at 3, and the one after starts at 6 and
  // finds nothing. The search does not wrap round to the start, and an empty find text counts as
  // not found.
  const int from = t.SelStart() + t.SelLength();
  const qsizetype at = findText.isEmpty() ? -1 : t.Text().indexOf(findText, from, cs);
  if (at < 0) {
    MessageBox(QStringLiteral("すべて検索しました"), MbIconInformation, QStringLiteral("検索"));
    return;
  }
  t.Select(int(at), int(findText.size()));
}

// Headless: one answer per press.
void RunHeadless(KivObject* target, int flags, const QString& findText, const QString& replaceText) {
  for (;;) {
    const std::optional<QString> item = TakeAnswer();
    const QString press = item ? item->trimmed() : QString();
    // The press bits are cleared first, so f carries exactly the one press added below, whatever
    // the caller's flags held.
    int f = flags & ~(FrFindNext | FrReplace | FrReplaceAll);
    if (press == u"大文字と小文字を区別") {
      // The toggle goes into flags, not f, so it holds for the later presses; by itself it
      // searches nothing.
      flags ^= FrMatchCase;
      continue;
    }
    if (press == u"次を検索") f |= FrFindNext;
    else if (press == u"置換") f |= FrReplace;
    else if (press == u"すべて置換") f |= FrReplaceAll;
    else return;
    HandleFindMessage(target, f, findText, replaceText);
    // The message box or other work in the press may have ended the run, so the flag is tested
    // before another answer is taken.
    if (KIV().StopFlag) return;
  }
}

class FindDialog : public QDialog {
 public:
  FindDialog(KivObject* target, int flags, const QString& findText, bool replaceMode, const QString& replaceText)
      : QDialog(QApplication::activeWindow()), target_(target), flags_(flags) {
    setWindowTitle(replaceMode ? QStringLiteral("置換") : QStringLiteral("検索"));
    // The dialog lives on RunDesktop's stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* grid = new QGridLayout(this);
    find_ = new QLineEdit(findText, this);
    grid->addWidget(new QLabel(QStringLiteral("検索する文字列:"), this), 0, 0);
    grid->addWidget(find_, 0, 1);
    if (replaceMode) {
      replace_ = new QLineEdit(replaceText, this);
      grid->addWidget(new QLabel(QStringLiteral("置換後の文字列:"), this), 1, 0);
      grid->addWidget(replace_, 1, 1);
    }
    matchCase_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    matchCase_->setChecked(flags & FrMatchCase);
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    int column = 2, row = 0;
    // Buttons stack downwards in column 2 as row counts up, and 閉じる takes the row after the last:
    // row 1 in the find form, row 3 in the replace form. The click handler copies press because it
    // outlives this call.
    auto add = [&](const QString& caption, int press) {
      auto* b = new QPushButton(caption, this);
      grid->addWidget(b, row++, column);
      connect(b, &QPushButton::clicked, this, [this, press] { Press(press); });
      return b;
    };
    add(QStringLiteral("次を検索"), FrFindNext)->setDefault(true);
    if (replaceMode) {
      add(QStringLiteral("置換"), FrReplace);
      add(QStringLiteral("すべて置換"), FrReplaceAll);
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    grid->addWidget(close, row, column);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
  }

 private:
  void Press(int press) {
    // The check box as it is now overrides the match-case bit the dialog was opened with, and old
    // press bits are dropped; the other bits of flags_ pass through.
    const int f = (flags_ & ~(FrMatchCase | FrFindNext | FrReplace | FrReplaceAll)) |
                  (matchCase_->isChecked() ? FrMatchCase : 0) | press;
    // The find form has no replace_ field, so its replacement text is empty.
    HandleFindMessage(target_, f, find_->text(), replace_ ? replace_->text() : QString());
  }
  // The target can be deleted while the dialog stays open, as messages are pumped meanwhile; the
  // pointer then turns null.
  QPointer<KivObject> target_;
  int flags_;
  QLineEdit* find_ = nullptr;
  QLineEdit* replace_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
};

void RunDesktop(KivObject* target, int flags, const QString& findText, bool replaceMode, const QString& replaceText) {
  FindDialog dialog(target, flags, findText, replaceMode, replaceText);
  dialog.show();
  KIVEngine& e = KIV();
  // The loop keeps the caller waiting while events still run, and the short sleep keeps it from
  // using a full processor core. When the run stops, leaving the function destroys the dialog even
  // if it is still visible.
  while (dialog.isVisible() && !e.StopFlag) {
    PumpMessages();
    QThread::msleep(10);
  }
}

}  // namespace

void HandleFindMessage(KivObject* target, int flags, const QString& findText, const QString& replaceText) {
  TextTarget t(target);
  // Every press builds its target afresh, so a widget that has gone makes the press do nothing.
  if (!t.Alive()) return;
  const Qt::CaseSensitivity cs = (flags & FrMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (flags & FrReplaceAll) {
    // The caret must be read before SetText, which resets it.
    const int caret = t.SelStart();
    QString text = t.Text();
    // Replaced text is not scanned again, so a to aa comes to an end. An empty find text would
    // match at every position, so it leaves the text as it was.
    if (!findText.isEmpty()) text.replace(findText, replaceText, cs);
    t.SetText(text);
    // The text may have become shorter than the old caret position: with aaa aaa turned into b b,
    // a caret at 7 is held to 3. Length 0 leaves nothing selected.
    t.Select(qMin(caret, int(text.size())), 0);
    return;
  }
  // only a selection that is the find text is replaced; any other selection is searched past
  if ((flags & FrReplace) && !findText.isEmpty() && t.SelLength() > 0 &&
      t.SelText().compare(findText, cs) == 0)
    t.SetSelText(replaceText);
  // 置換 also moves on to the next match. After a replacement the caret is behind the new text, so
  // the search does not enter it; when the selection was not the find text, this search is all
  // that 置換 does.
  if (flags & (FrFindNext | FrReplace)) FindNext(t, findText, cs);
}

namespace {

struct FindDialogState {
  bool Open = false;  // the find dialog is open
};

}  // namespace

void ShowFindDialog(KivObject* target, int flags, const QString& findText, bool replaceMode,
                    const QString& replaceText) {
  // one dialog at a time: a procedure running inside the wait cannot open a second
  bool& open = KIV_SUBSYSTEM_STATE(FindDialogState).Open;
  if (open) return;
  open = true;
  // Both calls return only when the dialog is over, so Open stays true for the whole wait.
  if (CanShowDialogs()) RunDesktop(target, flags, findText, replaceMode, replaceText);
  else RunHeadless(target, flags, findText, replaceText);
  open = false;
}

}  // namespace kiv
