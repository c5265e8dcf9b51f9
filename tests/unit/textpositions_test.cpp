// Positions of a multi-line box: the language counts a line end as CR LF, the
// document as one character.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QPlainTextEdit>

#include "window/textpositions.h"

using namespace kiv;

TEST(TextPositions, LineEndsCountTwoInTheText) {
  // Each line end before a position adds one to it. Document position 7, the c, has three before
  // it and is 10 in the text.
  const QString doc = QStringLiteral("ab\nあい\n\ncd");
  EXPECT_EQ(TextOfDocument(doc), QStringLiteral("ab\r\nあい\r\n\r\ncd"));
  EXPECT_EQ(DocumentOfText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
  struct Case {
    int document, text;
  } cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {9, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(TextPositionOf(doc, c.document), c.text) << c.document;
    EXPECT_EQ(DocumentPositionOf(doc, c.text), c.document) << c.text;
  }
  // No document position lies between the two characters, so text position 3 goes back to 2 and
  // the way there and back is not exact.
  EXPECT_EQ(DocumentPositionOf(doc, 3), 2) << "between CR and LF: the line's end";
  EXPECT_EQ(DocumentPositionOf(doc, 99), doc.size());
  EXPECT_EQ(TextPositionOf(doc, 99), 12) << "beyond the end: the end";
}

TEST(TextPositions, ShownLinesFollowTheWrapping) {
  EnsureApplication();
  QPlainTextEdit edit;
  // Narrow enough that the second paragraph must wrap once wrapping is on; the first part of the
  // test turns it off to have one shown line per paragraph.
  edit.resize(60, 100);
  edit.setPlainText(QStringLiteral("x\nlong long long long long long words"));
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  QList<ShownLine> lines = ShownLinesOf(&edit);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].start, 2);
  EXPECT_EQ(ShownLineOf(lines, 1), 0) << "the end of a line is on that line";
  EXPECT_EQ(ShownLineOf(lines, 2), 1);
  edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  lines = ShownLinesOf(&edit);
  // The third shown line must exist before it is indexed.
  ASSERT_GT(lines.size(), 2);
  EXPECT_EQ(ShownLineOf(lines, lines[2].start), 2) << "a wrap point starts the next line";
  EXPECT_EQ(ShownLineOf(lines, lines[2].start - 1), 1);
}
