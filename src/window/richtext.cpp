// The rich-text control: its container and inner box, the facade's members,
// the factory, and what its event sink connects.
#include "window/richtext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/listtext.h"
#include "engine/subsystems.h"
#include "window/eventsink.h"
#include "window/events.h"
#include "window/families.h"
#include "window/kivwindow.h"
#include "window/textpositions.h"
#include "window/verticaltext.h"

namespace kiv {

namespace {

bool IsProtectedAt(const QTextDocument* doc, int position) {
  if (position < 0 || position >= doc->characterCount() - 1) return false;
  const QTextBlock block = doc->findBlock(position);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.position() <= position && position < f.position() + f.length())
      return f.charFormat().boolProperty(kProtectedProperty);
  }
  return false;
}

// The range a key would change: the selection, else the character it deletes,
// else the insertion point. Empty when the key changes nothing.
std::optional<std::pair<int, int>> RangeOfKey(const QTextCursor& c, const QKeyEvent* k, const QString& typed) {
  const int start = c.selectionStart(), end = c.selectionEnd();
  const bool deletes = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
                       k->matches(QKeySequence::Cut) || k->matches(QKeySequence::DeleteStartOfWord) ||
                       k->matches(QKeySequence::DeleteEndOfWord);
  if (!deletes && typed.isEmpty()) return std::nullopt;
  if (start != end) return std::make_pair(start, end);
  if (k->key() == Qt::Key_Backspace || k->matches(QKeySequence::DeleteStartOfWord)) return std::make_pair(start - 1, start);
  if (k->key() == Qt::Key_Delete || k->matches(QKeySequence::DeleteEndOfWord)) return std::make_pair(start, start + 1);
  if (k->matches(QKeySequence::Cut)) return std::nullopt;
  return std::make_pair(start, start);
}

}  // namespace

// Qt lays a document out without end once its text is taller than 2^23
// pixels and its page has no height, and QTextEdit gives the page none each
// time it lays the document out at a new width (a resize, a change of wrap
// mode, a scroll bar shown or hidden). So the box keeps a page height of its
// own, follows its width itself, and shows the vertical bar from its range
// outside Qt's adjustment, so that no bar changes the width inside it.
constexpr qreal kPageHeight = 1000000;

KivRichTextBox::KivRichTextBox(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KeepPageHeight();
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &KivRichTextBox::FitVerticalBar, Qt::QueuedConnection);
}

void KivRichTextBox::KeepPageHeight() {
  const QSizeF page(viewport()->width(), kPageHeight);
  if (document()->pageSize() != page) document()->setPageSize(page);
}

void KivRichTextBox::FitVerticalBar() {
  const QScrollBar* bar = verticalScrollBar();
  const Qt::ScrollBarPolicy policy = bar->maximum() > bar->minimum() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

// The base sees the size as unchanged: it only fits the scroll bars.
void KivRichTextBox::resizeEvent(QResizeEvent* e) {
  KeepPageHeight();
  QResizeEvent unchanged(e->size(), e->size());
  QTextEdit::resizeEvent(&unchanged);
}

void KivRichTextBox::SetWraps(bool on) {
  setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

// An insertion point counts as inside protected text when the characters on
// both sides of it are protected; a range when any character in it is.
bool KivRichTextBox::TouchesProtected(int start, int end) const {
  const QTextDocument* doc = document();
  if (start == end) return IsProtectedAt(doc, start - 1) && IsProtectedAt(doc, start);
  for (int p = qMax(0, start); p < end; ++p)
    if (IsProtectedAt(doc, p)) return true;
  return false;
}

bool KivRichTextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && QTextEdit::canInsertFromMimeData(source);
}

void KivRichTextBox::insertFromMimeData(const QMimeData* source) {
  const QTextCursor c = textCursor();
  if (TouchesProtected(c.selectionStart(), c.selectionEnd())) return;
  if (OverLimit(source->text())) return;
  QTextEdit::insertFromMimeData(source);
}

// Counted as 内容 counts: a line end is two characters.
bool KivRichTextBox::OverLimit(const QString& typed) const {
  if (maxLength <= 0 || typed.isEmpty()) return false;
  const QString selected = textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  const qsizetype after = TextOfDocument(toPlainText()).size() - TextOfDocument(selected).size() +
                          TextOfDocument(DocumentOfText(typed)).size();
  return after > maxLength;
}

// Keys and input-method text that would change protected text or pass the
// length limit are dropped.
bool KivRichTextBox::RefusesEdit(QEvent* e) const {
  if (isReadOnly()) return false;
  const QString typed = TextTypedBy(e);
  const QTextCursor c = textCursor();
  std::optional<std::pair<int, int>> range;
  if (e->type() == QEvent::KeyPress) range = RangeOfKey(c, static_cast<QKeyEvent*>(e), typed);
  else if (!typed.isEmpty()) range = std::make_pair(c.selectionStart(), c.selectionEnd());
  if (!range) return false;
  return TouchesProtected(range->first, range->second) || OverLimit(typed);
}

void KivRichTextBox::keyPressEvent(QKeyEvent* e) {
  if (RefusesEdit(e)) return e->accept();
  QTextEdit::keyPressEvent(e);
}

void KivRichTextBox::inputMethodEvent(QInputMethodEvent* e) {
  if (RefusesEdit(e)) return e->accept();
  QTextEdit::inputMethodEvent(e);
}

// Cut, paste and delete are offered only where the selection may change.
void KivRichTextBox::contextMenuEvent(QContextMenuEvent* e) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
  const QTextCursor c = textCursor();
  if (TouchesProtected(c.selectionStart(), c.selectionEnd()))
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String("edit-cut") || a->objectName() == QLatin1String("edit-paste") ||
          a->objectName() == QLatin1String("edit-delete"))
        a->setEnabled(false);
  menu->exec(e->globalPos());
}

namespace {

// Only file lists can be dropped on the inner box, and their procedure runs
// after the drop has returned.
class RichInputGuard : public QObject {
 public:
  RichInputGuard(KivObject* facade) : QObject(facade), facade_(facade) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool Drop(QEvent* e);
  KivObject* facade_;
};

bool RichInputGuard::Drop(QEvent* e) {
  auto* d = static_cast<QDropEvent*>(e);
  QStringList files;
  if (d->mimeData()->hasUrls())
    for (const QUrl& u : d->mimeData()->urls())
      if (u.isLocalFile()) files << u.toLocalFile();
  if (files.isEmpty()) {
    d->ignore();
    return true;
  }
  if (e->type() != QEvent::Drop) {
    d->setDropAction(Qt::CopyAction);
    d->accept();
    return true;
  }
  d->acceptProposedAction();
  if (KivWindow* w = facade_->Window()) w->PostRichDrop(facade_, ArrayToList(files));
  return true;
}

bool RichInputGuard::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return Drop(e);
    default:
      return false;
  }
}

// The control's input comes from the area that shows its text (the box, or
// the vertical view) and its viewport: through the router, drops through the guard.
void WireTextArea(KivObject* rich, QAbstractScrollArea* area) {
  if (KivWindow* w = rich->Window(); w && w->Router()) {
    area->installEventFilter(w->Router());
    area->viewport()->installEventFilter(w->Router());
    area->viewport()->setMouseTracking(true);
  }
  // installed after the router, so it sees the drops first
  area->viewport()->installEventFilter(new RichInputGuard(rich));
  area->viewport()->setAcceptDrops(true);
}

}  // namespace

// ------------------------------------------------------------------ the facade

KivRichTextObject::KivRichTextObject(QWidget* container, KivRichTextBox* box, const QString& controlName, int index,
                                     KivWindow* window)
    : KivControlObject(container, controlName, index, window),
      box_(box),
      handle_(qint32(++KIV().NextObjectId)) {}

void KivRichTextObject::Move(double left, double top) {
  SetLeft(left);
  SetTop(top);
}

void KivRichTextObject::Move(double left, double top, double width) {
  Move(left, top);
  SetWidth(width);
}

void KivRichTextObject::Move(double left, double top, double width, double height) {
  Move(left, top, width);
  SetHeight(height);
}

QObject* KivRichTextObject::InnerObject() const { return box_; }

bool KivRichTextObject::SetData(const QString&, const QString&, double, const QString&) { return false; }

QString RichText(const QTextEdit* e) { return TextOfDocument(e->toPlainText()); }

void SetRichText(QTextEdit* e, const QString& t) { e->setPlainText(DocumentOfText(t)); }

QString RichSelText(const QTextEdit* e) {
  return TextOfDocument(e->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void SetRichSelText(QTextEdit* e, const QString& t) {
  QTextCursor c = e->textCursor();
  c.insertText(DocumentOfText(t));
  e->setTextCursor(c);
}

int RichSelStart(const QTextEdit* e) { return TextPositionOf(e->toPlainText(), e->textCursor().selectionStart()); }

// The selection begins there and is empty.
void SetRichSelStart(QTextEdit* e, int start) {
  if (start < 0) return;
  QTextCursor c = e->textCursor();
  c.setPosition(qMin(DocumentPositionOf(e->toPlainText(), start), e->document()->characterCount() - 1));
  e->setTextCursor(c);
}

int RichSelLength(const QTextEdit* e) {
  const QString doc = e->toPlainText();
  const QTextCursor c = e->textCursor();
  return TextPositionOf(doc, c.selectionEnd()) - TextPositionOf(doc, c.selectionStart());
}

void SetRichSelLength(QTextEdit* e, int length) {
  if (length < 0) return;
  const QString doc = e->toPlainText();
  QTextCursor c = e->textCursor();
  const int start = c.selectionStart();
  const int end = DocumentPositionOf(doc, TextPositionOf(doc, start) + length);
  c.setPosition(start);
  c.setPosition(qMin(end, e->document()->characterCount() - 1), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

QString KivRichTextObject::Text() const { return RichText(box_); }
void KivRichTextObject::SetText(const QString& t) { SetRichText(box_, t); }
QString KivRichTextObject::SelText() const { return RichSelText(box_); }
void KivRichTextObject::SetSelText(const QString& t) { SetRichSelText(box_, t); }
int KivRichTextObject::SelStart() const { return RichSelStart(box_); }
void KivRichTextObject::SetSelStart(int start) { SetRichSelStart(box_, start); }
int KivRichTextObject::SelLength() const { return RichSelLength(box_); }
void KivRichTextObject::SetSelLength(int length) { SetRichSelLength(box_, length); }

bool KivRichTextObject::BoxEnabled() const { return box_->isEnabled(); }

void KivRichTextObject::SetBoxEnabled(bool on) { box_->setEnabled(on); }

QFont KivRichTextObject::Font() const { return box_->font(); }

void KivRichTextObject::SetFont(const QFont& f) { box_->setFont(f); }

KivRichTextBox* RichBoxOf(const KivObject* obj) {
  if (!obj) return nullptr;
  if (auto* rich = qobject_cast<const KivRichTextObject*>(obj)) return rich->Box();
  return qobject_cast<KivRichTextBox*>(obj->Widget());
}

// ------------------------------------------------------------------ factory and sink

// click and double click from the box's press and release; focus, keys and
// mouse through the router; change and drop come through the sink
const FamilyEventSpec kRichTextEvents{u"拡張テキスト", ClickSource::PressRelease, true, ChangeSource::None, false,
                                      true, KeyMode::All, true, false, false, false, false};

KivObject* MakeRichText(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  auto* container = new QWidget(parent);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* box = new KivRichTextBox(container);
  if (window) box->setFont(window->font());  // a new control takes its window's font
  layout->addWidget(box);
  container->setFocusPolicy(Qt::NoFocus);
  container->setFocusProxy(box);
  container->resize(100, 100);
  return new KivRichTextObject(container, box, controlName, index, window);
}

// The box's input reaches the router itself; the container has none of its own,
// so a key the box leaves unhandled does not run the procedures a second time.
void ConnectRichText(xEventHandle& sink, KivObject* obj) {
  auto* rich = qobject_cast<KivRichTextObject*>(obj);
  if (!rich) return;
  KivRichTextBox* box = rich->Box();
  sink.xRichText = box;
  sink.BasexExText = rich;
  if (KivWindow* w = rich->Window(); w && w->Router()) rich->Widget()->removeEventFilter(w->Router());
  WireTextArea(rich, box);
  QPointer<xEventHandle> s = &sink;
  QObject::connect(box, &QTextEdit::textChanged, &sink, [s] {
    KivWindow* w = s ? s->OwnerWindow() : nullptr;
    if (w && w->isVisible()) s->Plain(QStringLiteral("拡張テキスト"), QStringLiteral("が変化"));
  });
}

// The box stays the document's editor: the view hands it what is typed.
void SetRichVertical(KivObject* obj) {
  auto* rich = qobject_cast<KivRichTextObject*>(obj);
  if (!rich) return;
  KivRichTextBox* box = rich->Box();
  rich->SetVisible(false);
  if (!box->vertical) {
    QWidget* container = rich->Widget();
    auto* view = new KivVerticalText(box, container);
    delete container->layout()->replaceWidget(box, view);
    box->hide();
    container->setFocusProxy(view);
    box->vertical = view;
    WireTextArea(rich, view);
  }
  rich->SetVisible(true);
}

}  // namespace kiv
