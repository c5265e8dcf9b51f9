// A multi-line box's text as the language holds it (内容): lines end in CR LF,
// so a line end counts two in 文字数 and 選択スタート. Qt's document ends a line
// with one character. Every conversion between the two goes through here.
#pragma once
#include <QList>
#include <QString>

class QEvent;
class QPlainTextEdit;
class QTextEdit;

namespace kiv {

// "\n" → CR LF.
QString TextOfDocument(const QString& document);
// CR LF, a lone CR and a lone LF → "\n".
QString DocumentOfText(const QString& text);
// A position in the document as a position in the text: one more for each line end before it.
int TextPositionOf(const QString& document, int documentPosition);
// A position in the text as one in the document; inside a CR LF it is the line's end.
int DocumentPositionOf(const QString& document, int textPosition);

// The lines of a box as it shows them: a wrapping box's wrapped lines, else
// one per paragraph. Start and length in document positions.
struct ShownLine {
  int start;
  int length;
};
QList<ShownLine> ShownLinesOf(const QPlainTextEdit* edit);
// A rich-text box's lines as its own layout breaks them.
QList<ShownLine> ShownLinesOf(const QTextEdit* edit);
// The index of the shown line that holds a document position.
int ShownLineOf(const QList<ShownLine>& lines, int documentPosition);

// The text a key press or an input method's commit would type into a box:
// printable text, CR LF for Enter, the clipboard's text for a paste; empty
// for any other event.
QString TextTypedBy(const QEvent* e);

}  // namespace kiv
