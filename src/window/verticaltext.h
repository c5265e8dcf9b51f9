// The vertical view of a rich text (縦書き): the box's own document set in
// columns, top to bottom, the columns from right to left. Full-width
// characters stand upright; half-width ones are turned a quarter clockwise, so
// a run of them reads downwards as vertical Japanese sets it. The document,
// its cursor and its editing stay the box's: the view lays out, paints, and
// maps the mouse and the arrow keys through its columns.
#pragma once
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QPointer>
#include <QTextCharFormat>
#include <vector>

class QTextBlock;

namespace kiv {

class KivRichTextBox;

class KivVerticalText : public QAbstractScrollArea {
  Q_OBJECT
 public:
  KivVerticalText(KivRichTextBox* box, QWidget* parent);

  // The document position nearest to a point of the viewport.
  int PositionAt(QPointF point);
  // Where the caret stands before a document position, in viewport pixels:
  // a bar across its column.
  QRectF CaretRect(int position);
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  // A character's look: its font resolved over the document's, its colour
  // (none: the palette's text colour) and its lines.
  struct Style {
    QTextCharFormat format;
    QFont font;
    QColor colour;
    bool underline = false, strikeOut = false;
    qreal ascent = 0, descent = 0, lineSpacing = 0;
  };
  // One character (a surrogate pair is one) of a column.
  struct Cell {
    int position;
    int length;
    char32_t code;  // as drawn: punctuation in its vertical form
    qreal top;  // from the column's first cell
    qreal advance;
    int style;
    bool sideways;
  };
  struct Column {
    int start = 0, end = 0;            // document positions; the caret may stand at end
    qreal right = 0;                   // from the right edge of the content
    qreal width = 0;
    qreal top = 0;                     // the indent and alignment before its first cell
    qreal length = 0;                  // its cells' advances
    std::size_t first = 0, count = 0;  // its cells
  };
  // The paragraph being laid out.
  struct Frame {
    int style = 0;  // of an empty column
    qreal before = 0, space = 0;
    Qt::Alignment alignment;
  };

  void MarkDirty();
  void EnsureLayout();
  void Relayout();
  void LayoutBlock(const QTextBlock& block, qreal room);
  void AddCell(int position, int length, char32_t code, int style);
  void StartColumn(int position);
  void FinishColumn(int end);
  int StyleOf(const QTextCharFormat& format);
  void UpdateScrollBars();
  void ScheduleCaretVisible();
  void EnsureCaretVisible();

  qreal ContentWidth() const;
  qreal ColumnLeft(const Column& c) const;  // in viewport pixels
  qreal ColumnsTop() const;
  std::size_t ColumnOf(int position) const;
  int PositionInColumn(std::size_t column, qreal y) const;
  qreal CaretTop(const Column& c, int position) const;  // from the columns' top
  bool Navigate(QKeyEvent* e);
  int AcrossColumns(int position, int step);
  void PaintColumn(QPainter& p, const Column& c, const QRectF& area, int selStart, int selEnd);
  void PaintCell(QPainter& p, const Cell& cell, const Style& s, const QRectF& place, const QColor& ink);

  KivRichTextBox* box_;
  std::vector<Style> styles_;
  std::vector<QFontMetricsF> metrics_;  // of each style, on the view
  std::vector<Cell> cells_;
  std::vector<Column> columns_;
  Column open_;
  Frame frame_;
  qreal contentWidth_ = 0, contentHeight_ = 0;
  bool dirty_ = false;  // the layout no longer matches the document
  bool caretPending_ = false;
  bool dragging_ = false;
  bool caretShown_ = true;
  QBasicTimer blink_;
  int goalPosition_ = -1;  // ←/→ keep the height they started at while the caret stays there
  qreal goalTop_ = 0;
};

}  // namespace kiv
