/*
 * Positions are converted by counting line ends from the start of the document, so each conversion
 * costs a pass over it. The shown lines of a QPlainTextEdit come from laying each block out
 * afresh, those of a QTextEdit from the layout it already has. Both lists are in ascending order
 * and hold at least one line, which ShownLineOf and its callers depend on.
 */
#include "window/textpositions.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/textfile.h"

namespace kiv {

QString TextOfDocument(const QString& document) { return ToCrlfLineEnds(document); }

QString DocumentOfText(const QString& text) { return ToLfLineEnds(text); }

int TextPositionOf(const QString& document, int documentPosition) {
  const int end = qBound(0, documentPosition, int(document.size()));
  // In "ab\ncd", position 3 has one line end before it and becomes 4.
  return end + int(QStringView(document).left(end).count(u'\n'));
}

int DocumentPositionOf(const QString& document, int textPosition) {
  int text = 0;
  for (int i = 0; i < document.size(); ++i) {
    const int width = document.at(i) == u'\n' ? 2 : 1;
    // Stops at the character that covers the position. In "a\nb", 1 and 2 both give 1, the line's
    // end, and 3 gives 2. A position past the text gives the document's size.
    if (text + width > textPosition) return i;
    text += width;
  }
  return int(document.size());
}

// A hidden box lays out its viewport only when shown: its width is worked out
// from the box's own.
int PageWidthOf(const QPlainTextEdit* edit) {
  if (edit->isVisible()) return edit->viewport()->width();
  const bool bar = edit->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  return edit->contentsRect().width() - (bar ? edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
}

// A block is laid out here as the box lays it out: its font, its wrap mode and
// the width of its page.
QList<ShownLine> ShownLinesOf(const QPlainTextEdit* edit) {
  QList<ShownLine> lines;
  const QTextDocument* doc = edit->document();
  const bool wraps = edit->lineWrapMode() != QPlainTextEdit::NoWrap;
  // The margin is taken off both sides; at least 1 remains for a box narrower than its margins.
  const qreal width = qMax<qreal>(1, PageWidthOf(edit) - 2 * doc->documentMargin());
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QString text = b.text();
    // Such a paragraph is one line as it stands and needs no layout.
    if (!wraps || text.isEmpty()) {
      lines.append({b.position(), int(text.size())});
      continue;
    }
    QTextLayout layout(text, doc->defaultFont());
    QTextOption option;
    option.setWrapMode(edit->wordWrapMode());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides where this line breaks, so it is set before the next createLine, which
      // goes on from there.
      line.setLineWidth(width);
      lines.append({b.position() + line.textStart(), line.textLength()});
    }
    layout.endLayout();
  }
  if (lines.isEmpty()) lines.append({0, 0});
  return lines;
}

QList<ShownLine> ShownLinesOf(const QTextEdit* edit) {
  QList<ShownLine> lines;
  const QTextDocument* doc = edit->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    doc->documentLayout()->blockBoundingRect(b);  // lays the block out
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() == 0) {
      // A block's length includes its separator, which is not part of the line.
      lines.append({b.position(), b.length() - 1});
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.append({b.position() + line.textStart(), line.textLength()});
    }
  }
  if (lines.isEmpty()) lines.append({0, 0});
  return lines;
}

QString TextTypedBy(const QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<const QKeyEvent*>(e);
    // Tested before the printable text, since a shortcut's own text is not what gets pasted.
    if (k->matches(QKeySequence::Paste)) return QApplication::clipboard()->text();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return QStringLiteral("\r\n");
    // Backspace, Escape and the like may carry a control character as text; isPrint keeps them
    // out.
    if (!k->text().isEmpty() && k->text().at(0).isPrint()) return k->text();
  } else if (e->type() == QEvent::InputMethod) {
    return static_cast<const QInputMethodEvent*>(e)->commitString();
  }
  return QString();
}

int ShownLineOf(const QList<ShownLine>& lines, int documentPosition) {
  int found = 0;
  // The last line that starts at or before the position: with starts 0, 5 and 9, position 7 gives
  // index 1. A position on a wrap belongs to the later line, and one past the end to the last.
  for (int i = 0; i < lines.size() && lines[i].start <= documentPosition; ++i) found = i;
  return found;
}

}  // namespace kiv
