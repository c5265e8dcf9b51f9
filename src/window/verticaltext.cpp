#include "window/verticaltext.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/codepage.h"
#include "window/richtext.h"

namespace kiv {

namespace {

// Half-width as the language counts it: one byte in code page 932. A
// character the code page lacks is half-width when it comes before the wide
// scripts (Latin, Greek, Cyrillic and their marks).
bool IsHalfWidth(char32_t u) {
  if (u < 0x80) return true;
  if (u > 0xFFFF) return false;
  const QByteArray bytes = ToCp932(QString(QChar(char16_t(u))));
  if (bytes != "?") return bytes.size() == 1;
  return u < 0x1100;
}

// Punctuation and brackets have forms of their own in vertical text; the
// document keeps the characters as they are, only their drawing changes.
char32_t VerticalFormOf(char32_t u) {
  static const QHash<char32_t, char32_t> forms = {
      {U'、', U'\uFE11'}, {U'。', U'\uFE12'}, {U'，', U'\uFE10'}, {U'：', U'\uFE13'}, {U'；', U'\uFE14'},
      {U'！', U'\uFE15'}, {U'？', U'\uFE16'}, {U'…', U'\uFE19'}, {U'‥', U'\uFE30'}, {U'—', U'\uFE31'},
      {U'（', U'\uFE35'}, {U'）', U'\uFE36'}, {U'｛', U'\uFE37'}, {U'｝', U'\uFE38'}, {U'〔', U'\uFE39'},
      {U'〕', U'\uFE3A'}, {U'【', U'\uFE3B'}, {U'】', U'\uFE3C'}, {U'《', U'\uFE3D'}, {U'》', U'\uFE3E'},
      {U'〈', U'\uFE3F'}, {U'〉', U'\uFE40'}, {U'「', U'\uFE41'}, {U'」', U'\uFE42'}, {U'『', U'\uFE43'},
      {U'』', U'\uFE44'}, {U'［', U'\uFE47'}, {U'］', U'\uFE48'}};
  return forms.value(u, u);
}

// Long marks and dashes without a vertical form are turned like half-width text.
bool TurnsUpright(char32_t u) {
  return u == U'ー' || u == U'〜' || u == U'～' || u == U'－' || u == U'＝' || u == U'―';
}

// The format a character is shown in: its own, under the marks a highlighter
// (the address colouring) laid over its block.
QTextCharFormat MarkedFormat(const QTextCharFormat& own, const QList<QTextLayout::FormatRange>& marks, int inBlock) {
  QTextCharFormat f = own;
  for (const QTextLayout::FormatRange& m : marks)
    if (m.start <= inBlock && inBlock < m.start + m.length) f.merge(m.format);
  return f;
}

}  // namespace

KivVerticalText::KivVerticalText(KivRichTextBox* box, QWidget* parent) : QAbstractScrollArea(parent), box_(box) {
  setFrameStyle(box->frameStyle());
  setPalette(box->palette());
  setEnabled(box->isEnabled());
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(box->viewport()->cursor());
  horizontalScrollBar()->setSingleStep(20);
  QTextDocument* doc = box->document();
  connect(doc, &QTextDocument::contentsChanged, this, &KivVerticalText::MarkDirty);
  // a new font, wrapping or highlighting lays the document out again
  connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, this, &KivVerticalText::MarkDirty);
  connect(box, &QTextEdit::cursorPositionChanged, this, &KivVerticalText::ScheduleCaretVisible);
  connect(box, &QTextEdit::selectionChanged, viewport(), qOverload<>(&QWidget::update));
  box->installEventFilter(this);
  MarkDirty();
}

// The box stays hidden behind the view: what is set on it is shown here.
bool KivVerticalText::eventFilter(QObject* watched, QEvent* e) {
  if (watched == box_) {
    switch (e->type()) {
      case QEvent::FontChange: MarkDirty(); break;
      case QEvent::PaletteChange: setPalette(box_->palette()); break;
      case QEvent::EnabledChange: setEnabled(box_->isEnabled()); break;
      case QEvent::ReadOnlyChange: viewport()->update(); break;
      default: break;
    }
  }
  return QAbstractScrollArea::eventFilter(watched, e);
}

// ------------------------------------------------------------------ layout

// Laid out again when next needed, and at the latest after the current event.
void KivVerticalText::MarkDirty() {
  viewport()->update();
  if (dirty_) return;
  dirty_ = true;
  QTimer::singleShot(0, this, &KivVerticalText::EnsureLayout);
}

void KivVerticalText::EnsureLayout() {
  if (!dirty_) return;
  Relayout();
  UpdateScrollBars();
}

// A wrapping box ends a column at the foot of the view; one that does not
// wrap has one column per paragraph and line.
void KivVerticalText::Relayout() {
  styles_.clear();
  metrics_.clear();
  cells_.clear();
  columns_.clear();
  const QTextDocument* doc = box_->document();
  const qreal margin = doc->documentMargin();
  const qreal room = box_->Wraps()
                         ? qMax<qreal>(1, viewport()->height() - 2 * margin)
                         : std::numeric_limits<qreal>::infinity();
  contentWidth_ = margin;
  contentHeight_ = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) LayoutBlock(b, room);
  contentWidth_ += margin;
  contentHeight_ += 2 * margin;
  dirty_ = false;
}

void KivVerticalText::LayoutBlock(const QTextBlock& block, qreal room) {
  const QTextBlockFormat bf = block.blockFormat();
  frame_.style = StyleOf(block.charFormat());
  frame_.before = qMax<qreal>(0, bf.leftMargin() + bf.textIndent());
  frame_.space = qMax<qreal>(1, room - frame_.before - qMax<qreal>(0, bf.rightMargin()));
  frame_.alignment = bf.alignment();
  const QList<QTextLayout::FormatRange> marks = block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
  StartColumn(block.position());
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    const QString text = f.text();
    const int own = StyleOf(f.charFormat());
    for (qsizetype i = 0; i < text.size();) {
      const int position = f.position() + int(i);
      const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
      i += pair ? 2 : 1;
      if (code == QChar::LineSeparator) {
        FinishColumn(position);
        StartColumn(position + 1);
        continue;
      }
      const int style =
          marks.isEmpty() ? own : StyleOf(MarkedFormat(f.charFormat(), marks, position - block.position()));
      AddCell(position, pair ? 2 : 1, code, style);
    }
  }
  FinishColumn(block.position() + block.length() - 1);
}

// Upright, a character takes its own width down the column; turned, its
// advance. A column that is full goes on in the next one to the left.
void KivVerticalText::AddCell(int position, int length, char32_t code, int style) {
  const QFontMetricsF& m = metrics_[std::size_t(style)];
  const bool sideways = IsHalfWidth(code) || TurnsUpright(code);
  if (!sideways) code = VerticalFormOf(code);
  qreal advance = 0;
  if (code == u'\t') advance = 4 * m.horizontalAdvance(u' ');
  else if (code < 0x20) advance = m.horizontalAdvance(u' ');
  else advance = qMax<qreal>(0, m.horizontalAdvance(QString::fromUcs4(&code, 1)));
  if (open_.count > 0 && open_.length + advance > frame_.space) {
    FinishColumn(position);
    StartColumn(position);
  }
  cells_.push_back({position, length, code, open_.length, advance, style, sideways});
  ++open_.count;
  open_.length += advance;
  open_.width = qMax(open_.width, styles_[std::size_t(style)].lineSpacing);
}

void KivVerticalText::StartColumn(int position) {
  open_ = Column{};
  open_.start = position;
  open_.first = cells_.size();
}

// Alignment and indents of the paragraph turn with the text: left is the top.
void KivVerticalText::FinishColumn(int end) {
  open_.end = end;
  if (open_.count == 0) open_.width = styles_[std::size_t(frame_.style)].lineSpacing;
  open_.right = contentWidth_;
  contentWidth_ += open_.width;
  const qreal slack = std::isfinite(frame_.space) ? frame_.space - open_.length : 0;
  qreal shift = 0;
  if (slack > 0 && (frame_.alignment & Qt::AlignHCenter)) shift = slack / 2;
  else if (slack > 0 && (frame_.alignment & Qt::AlignRight)) shift = slack;
  open_.top = frame_.before + shift;
  contentHeight_ = qMax(contentHeight_, open_.top + open_.length);
  columns_.push_back(open_);
}

// Lines under and through the text are drawn along the column, not by the font.
int KivVerticalText::StyleOf(const QTextCharFormat& format) {
  for (std::size_t i = styles_.size(); i-- > 0;)
    if (styles_[i].format == format) return int(i);
  Style s;
  s.format = format;
  QFont f = format.font().resolve(box_->document()->defaultFont());
  s.underline = format.fontUnderline() || f.underline();
  s.strikeOut = format.fontStrikeOut() || f.strikeOut();
  f.setUnderline(false);
  f.setStrikeOut(false);
  // every attribute is the character's own: the painter must not fill any in from the view's font
  f.setResolveMask(QFont::AllPropertiesResolved);
  s.font = f;
  if (format.hasProperty(QTextFormat::ForegroundBrush)) s.colour = format.foreground().color();
  const QFontMetricsF m(f, viewport());
  s.ascent = m.ascent();
  s.descent = m.descent();
  s.lineSpacing = m.lineSpacing();
  styles_.push_back(s);
  metrics_.push_back(m);
  return int(styles_.size() - 1);
}

// ------------------------------------------------------------------ scrolling

// The text begins at the right: the horizontal bar keeps its distance from
// its right end when the columns change, so the view stays where it was.
void KivVerticalText::UpdateScrollBars() {
  QScrollBar* h = horizontalScrollBar();
  const int fromRight = h->maximum() - h->value();
  const int across = qMax(0, int(std::ceil(contentWidth_)) - viewport()->width());
  h->setRange(0, across);
  h->setPageStep(viewport()->width());
  h->setValue(across - fromRight);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, qMax(0, int(std::ceil(contentHeight_)) - viewport()->height()));
  v->setPageStep(viewport()->height());
}

void KivVerticalText::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  MarkDirty();
}

void KivVerticalText::scrollContentsBy(int, int) { viewport()->update(); }

void KivVerticalText::ScheduleCaretVisible() {
  caretShown_ = true;
  viewport()->update();
  if (caretPending_) return;
  caretPending_ = true;
  QTimer::singleShot(0, this, [this] {
    caretPending_ = false;
    EnsureCaretVisible();
  });
}

void KivVerticalText::EnsureCaretVisible() {
  const QRectF r = CaretRect(box_->textCursor().position());
  QScrollBar* h = horizontalScrollBar();
  if (r.left() < 0) h->setValue(h->value() + int(std::floor(r.left())));
  else if (r.right() > viewport()->width()) h->setValue(h->value() + int(std::ceil(r.right() - viewport()->width())));
  QScrollBar* v = verticalScrollBar();
  if (r.top() < 0) v->setValue(v->value() + int(std::floor(r.top())));
  else if (r.bottom() > viewport()->height()) v->setValue(v->value() + int(std::ceil(r.bottom() - viewport()->height())));
}

// ------------------------------------------------------------------ geometry

qreal KivVerticalText::ContentWidth() const { return qMax(contentWidth_, qreal(viewport()->width())); }

qreal KivVerticalText::ColumnLeft(const Column& c) const {
  return ContentWidth() - c.right - c.width - horizontalScrollBar()->value();
}

qreal KivVerticalText::ColumnsTop() const { return box_->document()->documentMargin() - verticalScrollBar()->value(); }

// At a break between two columns the caret stands at the top of the second.
std::size_t KivVerticalText::ColumnOf(int position) const {
  const auto after = std::upper_bound(columns_.begin(), columns_.end(), position,
                                      [](int p, const Column& c) { return p < c.start; });
  return after == columns_.begin() ? 0 : std::size_t(after - columns_.begin()) - 1;
}

qreal KivVerticalText::CaretTop(const Column& c, int position) const {
  const auto first = cells_.begin() + std::ptrdiff_t(c.first), last = first + std::ptrdiff_t(c.count);
  const auto at = std::lower_bound(first, last, position, [](const Cell& cell, int p) { return cell.position < p; });
  return c.top + (at == last ? c.length : at->top);
}

// The nearer side of the character under the height.
int KivVerticalText::PositionInColumn(std::size_t column, qreal y) const {
  const Column& c = columns_[column];
  const qreal along = y - c.top;
  for (std::size_t k = c.first; k < c.first + c.count; ++k)
    if (along < cells_[k].top + cells_[k].advance / 2) return cells_[k].position;
  return c.end;
}

int KivVerticalText::PositionAt(QPointF point) {
  EnsureLayout();
  const qreal fromRight = ContentWidth() - (point.x() + horizontalScrollBar()->value());
  const auto after = std::upper_bound(columns_.begin(), columns_.end(), fromRight,
                                      [](qreal d, const Column& c) { return d < c.right; });
  const std::size_t column = after == columns_.begin() ? 0 : std::size_t(after - columns_.begin()) - 1;
  return PositionInColumn(column, point.y() - ColumnsTop());
}

QRectF KivVerticalText::CaretRect(int position) {
  EnsureLayout();
  const Column& c = columns_[ColumnOf(position)];
  return QRectF(ColumnLeft(c), ColumnsTop() + CaretTop(c, position), c.width, 1);
}

// ------------------------------------------------------------------ painting

void KivVerticalText::paintEvent(QPaintEvent* e) {
  EnsureLayout();
  QPainter p(viewport());
  const QTextCursor cursor = box_->textCursor();
  const QRectF area = e->rect();
  for (const Column& c : columns_) {
    const qreal left = ColumnLeft(c);
    if (left > area.right() || left + c.width < area.left()) continue;
    PaintColumn(p, c, area, cursor.selectionStart(), cursor.selectionEnd());
  }
  if (hasFocus() && caretShown_ && !box_->isReadOnly()) p.fillRect(CaretRect(cursor.position()), palette().text());
}

void KivVerticalText::PaintColumn(QPainter& p, const Column& c, const QRectF& area, int selStart, int selEnd) {
  const qreal left = ColumnLeft(c), top = ColumnsTop() + c.top;
  const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
  for (std::size_t k = c.first; k < c.first + c.count; ++k) {
    const Cell& cell = cells_[k];
    const QRectF place(left, top + cell.top, c.width, cell.advance);
    if (place.top() > area.bottom() || place.bottom() < area.top()) continue;
    const bool selected = cell.position >= selStart && cell.position < selEnd;
    if (selected) p.fillRect(place, palette().color(group, QPalette::Highlight));
    const Style& s = styles_[std::size_t(cell.style)];
    const QColor ink = selected ? palette().color(group, QPalette::HighlightedText)
                       : s.colour.isValid() && isEnabled() ? s.colour
                                                           : palette().color(group, QPalette::Text);
    PaintCell(p, cell, s, place, ink);
  }
}

// A turned character has its top to the right; an upright one sits in the
// middle of its place.
void KivVerticalText::PaintCell(QPainter& p, const Cell& cell, const Style& s, const QRectF& place, const QColor& ink) {
  p.setPen(ink);
  const qreal centre = place.center().x();
  if (cell.code >= 0x20) {
    const QString text = QString::fromUcs4(&cell.code, 1);
    p.setFont(s.font);
    if (cell.sideways) {
      p.save();
      p.translate(centre + (s.descent - s.ascent) / 2, place.top());
      p.rotate(90);
      p.drawText(QPointF(0, 0), text);
      p.restore();
    } else {
      p.drawText(QPointF(centre - cell.advance / 2, place.center().y() + (s.ascent - s.descent) / 2), text);
    }
  }
  if (s.underline) {
    const qreal x = qMin(place.right() - 1, centre + (s.ascent + s.descent) / 2);
    p.drawLine(QPointF(x, place.top()), QPointF(x, place.bottom()));
  }
  if (s.strikeOut) p.drawLine(QPointF(centre, place.top()), QPointF(centre, place.bottom()));
}

// ------------------------------------------------------------------ input

// ↑ and ↓ go along the column, ← and → to the next and the previous column at
// the same height; Home and End to the column's ends (with Ctrl the text's).
// Shift extends the selection. Everything else is the box's own editing.
bool KivVerticalText::Navigate(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool extend = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
  const auto mode = extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  QTextCursor c = box_->textCursor();
  EnsureLayout();
  const int from = c.position();
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool down = e->key() == Qt::Key_Down;
      if (c.hasSelection() && !extend) c.setPosition(down ? c.selectionEnd() : c.selectionStart());
      else c.movePosition(down ? (ctrl ? QTextCursor::NextWord : QTextCursor::NextCharacter)
                               : (ctrl ? QTextCursor::PreviousWord : QTextCursor::PreviousCharacter),
                          mode);
      break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int to = AcrossColumns(from, e->key() == Qt::Key_Left ? 1 : -1);
      c.setPosition(to, mode);
      box_->setTextCursor(c);
      goalPosition_ = to;
      return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
      const Column& column = columns_[ColumnOf(from)];
      const bool home = e->key() == Qt::Key_Home;
      if (ctrl) c.movePosition(home ? QTextCursor::Start : QTextCursor::End, mode);
      else c.setPosition(home ? column.start : column.end, mode);
      break;
    }
    default:
      return false;
  }
  box_->setTextCursor(c);
  return true;
}

int KivVerticalText::AcrossColumns(int position, int step) {
  const std::size_t column = ColumnOf(position);
  if (goalPosition_ != position) goalTop_ = CaretTop(columns_[column], position);
  const std::ptrdiff_t next = std::ptrdiff_t(column) + step;
  if (next < 0 || next >= std::ptrdiff_t(columns_.size())) return position;
  return PositionInColumn(std::size_t(next), goalTop_);
}

void KivVerticalText::keyPressEvent(QKeyEvent* e) {
  if (Navigate(e)) return e->accept();
  box_->keyPressEvent(e);
}

void KivVerticalText::inputMethodEvent(QInputMethodEvent* e) { box_->inputMethodEvent(e); }

QVariant KivVerticalText::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    auto* self = const_cast<KivVerticalText*>(this);
    const QTextCursor c = box_->textCursor();
    const QRectF r = self->CaretRect(query == Qt::ImCursorRectangle ? c.position() : c.anchor());
    return r.translated(viewport()->pos()).toRect();
  }
  return box_->inputMethodQuery(query);
}

bool KivVerticalText::event(QEvent* e) {
  // the box decides which keys are its own before shortcuts take them
  if (e->type() == QEvent::ShortcutOverride) return box_->event(e);
  return QAbstractScrollArea::event(e);
}

// Tab is typed into the text, as the box does, unless the box gives it to the focus.
bool KivVerticalText::focusNextPrevChild(bool next) {
  if (!box_->tabChangesFocus() && !box_->isReadOnly()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void KivVerticalText::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
  QTextCursor c = box_->textCursor();
  c.setPosition(PositionAt(e->position()),
                e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  box_->setTextCursor(c);
  dragging_ = true;
  goalPosition_ = -1;
}

void KivVerticalText::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(e);
  QTextCursor c = box_->textCursor();
  c.setPosition(PositionAt(e->position()), QTextCursor::KeepAnchor);
  box_->setTextCursor(c);
}

void KivVerticalText::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging_ = false;
  QAbstractScrollArea::mouseReleaseEvent(e);
}

void KivVerticalText::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(e);
  QTextCursor c = box_->textCursor();
  c.setPosition(PositionAt(e->position()));
  c.select(QTextCursor::WordUnderCursor);
  box_->setTextCursor(c);
  dragging_ = false;
}

void KivVerticalText::contextMenuEvent(QContextMenuEvent* e) { box_->contextMenuEvent(e); }

// ------------------------------------------------------------------ the caret

void KivVerticalText::focusInEvent(QFocusEvent* e) {
  caretShown_ = true;
  if (const int flash = QApplication::cursorFlashTime(); flash > 0) blink_.start(flash / 2, this);
  viewport()->update();
  QAbstractScrollArea::focusInEvent(e);
}

void KivVerticalText::focusOutEvent(QFocusEvent* e) {
  blink_.stop();
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(e);
}

void KivVerticalText::timerEvent(QTimerEvent* e) {
  if (e->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(e);
  caretShown_ = !caretShown_;
  viewport()->update(CaretRect(box_->textCursor().position()).toAlignedRect().adjusted(0, -1, 0, 1));
}

}  // namespace kiv
