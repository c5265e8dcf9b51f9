// The rich text's RTF reader and writer, and the members of its container.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "settings/common.h"
#include "test_app.h"
#include "window/richtext.h"
#include "window/rtf.h"

using namespace kiv;

namespace {

QString Plain(const QTextDocument& d) { return d.toPlainText(); }

// The fragments of a document as text with their switches: "ab|B" …
QStringList Runs(const QTextDocument& d) {
  QStringList runs;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      QString flags;
      if (f.fontWeight() >= QFont::DemiBold) flags += u'B';
      if (f.fontItalic()) flags += u'I';
      if (f.fontUnderline()) flags += u'U';
      if (f.fontStrikeOut()) flags += u'S';
      // Only a colour set explicitly is listed, so text in the default colour shows none, whatever
      // that colour is.
      if (f.hasProperty(QTextFormat::ForegroundBrush)) flags += f.foreground().color().name();
      runs << it.fragment().text() + u'|' + flags;
    }
    // Each paragraph ends with its own mark, so an empty one appears as a lone mark and a lost or
    // added paragraph changes the list.
    runs << QStringLiteral("¶");
  }
  return runs;
}

}  // namespace

// Each bad input meets a document that already holds "keep". A reader that wrote into it while
// still parsing would leave part of the text behind when it came upon the error.
TEST(RtfReader, RefusesWhatIsNotWellFormedRtfAndLeavesTheDocument) {
  QString deep = QStringLiteral("{\\rtf1 ");
  // The braces balance, so only their depth, 300 groups inside the outer one, can be the reason
  // for refusal.
  for (int i = 0; i < 300; ++i) deep += u'{';
  for (int i = 0; i < 300; ++i) deep += u'}';
  deep += u'}';
  QString fonts = QStringLiteral("{\\rtf1{\\fonttbl");
  // Two entries more than kRtfMaxTable, in a text that is otherwise well formed.
  for (int i = 0; i < kRtfMaxTable + 2; ++i) fonts += QStringLiteral("{\\f%1 F%1;}").arg(i);
  fonts += QStringLiteral("}x}");
  const QStringList bad = {
      QString(),
      QStringLiteral("plain text"),
      QStringLiteral("{\\rtf1 abc"),         // never closed
      QStringLiteral("{\\rtf1 abc}}"),       // closed twice
      QStringLiteral("{\\rtf1 abc} more"),   // text after the end
      QStringLiteral("{\\rtf1 \\'g1}"),      // no hex byte
      QStringLiteral("{\\rtf1 \\'4"),        // cut inside the byte
      QStringLiteral("{\\rtf1 \\'-1 x}"),    // a sign is no hex digit
      QStringLiteral("{\\rtf1 \\u99999 x}"),  // no UTF-16 unit
      QStringLiteral("{\\rtf1 \\fs99999 x}"),
      QStringLiteral("{\\rtf1 \\b99999999999 x}"),
      QStringLiteral("{\\rtf1{\\colortbl;\\red300\\green0\\blue0;}x}"),
      deep,
      fonts,
  };
  for (const QString& rtf : bad) {
    QTextDocument d;
    d.setPlainText(QStringLiteral("keep"));
    EXPECT_FALSE(ReadRtf(rtf, &d)) << rtf.left(60).toStdString();
    EXPECT_EQ(Plain(d), QStringLiteral("keep"));
  }
  // just inside the bounds it reads
  QString nested = QStringLiteral("{\\rtf1 ");
  // The outer group counts as a level too, so kRtfMaxDepth - 1 inner ones reach the limit exactly.
  for (int i = 0; i < kRtfMaxDepth - 1; ++i) nested += u'{';
  nested += u'x';
  for (int i = 0; i < kRtfMaxDepth - 1; ++i) nested += u'}';
  QTextDocument d;
  EXPECT_TRUE(ReadRtf(nested + u'}', &d));
  EXPECT_EQ(Plain(d), QStringLiteral("x"));
}

TEST(RtfReader, ReadsTheFormatsTablesAndCharactersItKnows) {
  struct Case {
    const char* rtf;
    QString text;
    QStringList runs;
  };
  // Worked values: the bytes 82 and a0 have to be joined before decoding to give あ; 12354 is あ and
  // the question mark after it is skipped; -3 stands for 65536 - 3 = 65533, which is U+FFFD. In
  // the case with switches, \b0 ends bold but leaves italic on, and each closing brace brings back
  // the format from before its group, so underline and strike-out do not reach e.
  const Case cases[] = {
      // code page 932 pairs, an escaped backslash and braces, a tab
      {"{\\rtf1\\ansi \\'82\\'a0\\\\\\{\\}\\tab x}", QStringLiteral("あ\\{}\tx"), {QStringLiteral("あ\\{}\tx|"), QStringLiteral("¶")}},
      // \uN drops its fallback, \uc0 has none; a negative N is the unit above 0x7FFF
      {"{\\rtf1 \\u12354?\\uc0\\u12356 \\u-3 }", QStringLiteral("あい\uFFFD"), {QStringLiteral("あい\uFFFD|"), QStringLiteral("¶")}},
      // destinations it does not show: \*, the style sheet, information
      {"{\\rtf1{\\*\\generator x;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}{\\*\\unknown y}a}", QStringLiteral("a"),
       {QStringLiteral("a|"), QStringLiteral("¶")}},
      // switches on and off; colour 0 is the default colour
      {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}a{\\b\\i b\\b0 c}{\\ul\\strike\\cf1 d}\\cf0 e}", QStringLiteral("abcde"),
       {QStringLiteral("a|"), QStringLiteral("b|BI"), QStringLiteral("c|I"), QStringLiteral("d|US#ff0000"),
        QStringLiteral("e|"), QStringLiteral("¶")}},
      // a last \par only ends the document; \line stays inside the paragraph
      {"{\\rtf1 a\\line b\\par c\\par}", QStringLiteral("a\u2028b\nc"),
       {QStringLiteral("a\u2028b|"), QStringLiteral("¶"), QStringLiteral("c|"), QStringLiteral("¶")}},
      {"{\\rtf1 a\\par\\par}", QStringLiteral("a\n"), {QStringLiteral("a|"), QStringLiteral("¶"), QStringLiteral("¶")}},
  };
  for (const Case& c : cases) {
    QTextDocument d;
    ASSERT_TRUE(ReadRtf(QString::fromUtf8(c.rtf), &d)) << c.rtf;
    // The raw text keeps U+2028 and U+2029 apart. The plain text would turn both into a line feed
    // and hide whether \line had wrongly started a new paragraph.
    EXPECT_EQ(d.toRawText().replace(QChar::ParagraphSeparator, u'\n'), c.text) << c.rtf;
    EXPECT_EQ(Runs(d), c.runs) << c.rtf;
  }
}

// The font table gives \f0 a plain name and \f1 one written as code page 932 bytes. \deff0 makes
// \f0 the font of text that names none, as the fragment "a" shows.
TEST(RtfReader, ReadsFontsSizesAlignmentAndIndents) {
  QTextDocument d;
  ASSERT_TRUE(ReadRtf(QStringLiteral("{\\rtf1\\deff0{\\fonttbl{\\f0\\fnil Sans;}{\\f1\\fnil \\'82\\'6c\\'82\\'72 "
                                     "\\'96\\'be\\'92\\'a9;}}"
                                     "\\qc\\li300\\ri150 a{\\f1\\fs28 b}\\par\\pard\\qr c}"),
                      &d));
  const QTextBlock first = d.begin();
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // RTF indents are in twips, 1440 to the inch. At 96 pixels to the inch that is 15 to a pixel, so
  // 300 gives 20 and 150 gives 10.
  EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 20);
  EXPECT_DOUBLE_EQ(first.blockFormat().rightMargin(), 10);
  auto it = first.begin();
  EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Sans")});
  ++it;
  EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("ＭＳ 明朝")});
  // \fs counts half points: 28 is 14 points.
  EXPECT_DOUBLE_EQ(it.fragment().charFormat().fontPointSize(), 14);
  const QTextBlock second = first.next();
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // \pard puts the paragraph format back to its defaults, so the indent of the first paragraph
  // does not carry over; \qr comes after it and therefore holds.
  EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 0);
}

// What the writer writes reads back: text, every switch, colour, face, size,
// alignment and indents, characters outside the code page, an empty last line.
TEST(RtfWriter, WhatItWritesReadsBackTheSame) {
  QTextDocument d;
  QTextCursor c(&d);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  // At 15 twips to a pixel, 20 and 5 become 300 and 75, whole numbers that come back without
  // rounding.
  centred.setLeftMargin(20);
  centred.setRightMargin(5);
  c.setBlockFormat(centred);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(QColor(0, 128, 255));
  // The backslash, the braces and the blank at the end all have a meaning in RTF, so they must be
  // escaped or kept from being taken for a delimiter.
  c.insertText(QStringLiteral("a\\{b} "), QTextCharFormat());
  c.insertText(QStringLiteral("太字"), bold);
  QTextCharFormat other;
  other.setFontItalic(true);
  other.setFontUnderline(true);
  other.setFontStrikeOut(true);
  other.setFontFamilies(QStringList{QStringLiteral("ＭＳ ゴシック")});
  // Half a point is the finest step RTF can hold; 15.5 is written as 31.
  other.setFontPointSize(15.5);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right);
  c.insertText(QStringLiteral("한글\t😀?"), other);
  c.insertBlock(QTextBlockFormat());

  const QString rtf = WriteRtf(&d);
  EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
  for (QChar ch : rtf) EXPECT_LT(ch.unicode(), 128) << "RTF is ASCII";
  QTextDocument back;
  ASSERT_TRUE(ReadRtf(rtf, &back));
  EXPECT_EQ(back.toPlainText(), d.toPlainText());
  // Comparing the runs also shows that the formats begin and end at the same characters, which the
  // plain text cannot tell.
  EXPECT_EQ(Runs(back), Runs(d));
  // The third paragraph is empty. As a last \par only ends the document for the reader, this is
  // the one most easily lost on the way.
  EXPECT_EQ(back.blockCount(), 3);
  const QTextBlock b0 = back.begin(), b1 = b0.next();
  EXPECT_EQ(b0.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(b0.blockFormat().leftMargin(), 20);
  EXPECT_DOUBLE_EQ(b0.blockFormat().rightMargin(), 5);
  EXPECT_EQ(b1.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  const QTextCharFormat f = b1.begin().fragment().charFormat();
  EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("ＭＳ ゴシック")});
  EXPECT_DOUBLE_EQ(f.fontPointSize(), 15.5);
  // and writing it again gives the same text
  EXPECT_EQ(WriteRtf(&back), rtf);
}

TEST(RtfWriter, AnEmptyDocumentStaysEmpty) {
  QTextDocument d;
  QTextDocument back;
  // The target starts with text, so reading an empty document has to clear it and not merely add
  // nothing.
  back.setPlainText(QStringLiteral("x"));
  ASSERT_TRUE(ReadRtf(WriteRtf(&d), &back));
  EXPECT_TRUE(back.isEmpty());
  // A QTextDocument has at least one block, so 1 is the count of an empty one.
  EXPECT_EQ(back.blockCount(), 1);
}

// The container presents a text box's members; the inner box fills it.
TEST(RichTextControl, ContainerForwardsToTheInnerBox) {
  EnsureApplication();
  QWidget canvas;
  canvas.resize(400, 300);
  KivObject* obj = MakeRichText(nullptr, &canvas, QStringLiteral("ExTx1"), 1);
  auto* rich = qobject_cast<KivRichTextObject*>(obj);
  ASSERT_TRUE(rich);
  // A widget inside a hidden parent counts as not visible, so without this the check after Visible
  // is set to false would pass for the wrong reason.
  canvas.show();
  auto* inner = qobject_cast<QTextEdit*>(rich->InnerObject());
  ASSERT_EQ(inner, rich->Box());
  EXPECT_EQ(RichBoxOf(obj), rich->Box());

  // Line ends are \r\n on the outside and a single \n in the box, so the text is converted on the
  // way in and again on the way out.
  ASSERT_TRUE(obj->setProperty("Text", QStringLiteral("ab\r\ncd")));
  EXPECT_EQ(inner->toPlainText(), QStringLiteral("ab\ncd"));
  EXPECT_EQ(obj->property("Text").toString(), RichText(inner));
  EXPECT_EQ(obj->property("Text").toString(), QStringLiteral("ab\r\ncd"));
  // Positions count the outer form: in "ab\r\ncd" the c stands at 4, in the box at 3. Start and
  // length both need this conversion.
  obj->setProperty("SelStart", 4);
  obj->setProperty("SelLength", 2);
  EXPECT_EQ(obj->property("SelText").toString(), QStringLiteral("cd"));
  EXPECT_EQ(inner->textCursor().selectionStart(), 3) << "a line end counts two";

  // Starts as true, so that only a real answer of false satisfies the check below.
  bool answer = true;
  ASSERT_TRUE(QMetaObject::invokeMethod(obj, "SetData", Q_RETURN_ARG(bool, answer), Q_ARG(QString, QStringLiteral("x")),
                                        Q_ARG(QString, QStringLiteral("y")), Q_ARG(double, 1), Q_ARG(QString, QString())));
  EXPECT_FALSE(answer);
  EXPECT_EQ(obj->property("Text").toString(), QStringLiteral("ab\r\ncd"));

  // A size is set before the first Move, so it can be seen to survive the form with two arguments.
  obj->setProperty("Width", 200);
  obj->setProperty("Height", 100);
  // invokeMethod finds a method by its name and the arguments given, so the short and the long
  // form must both be known to the meta-object.
  ASSERT_TRUE(QMetaObject::invokeMethod(obj, "Move", Q_ARG(double, 10), Q_ARG(double, 20)));
  QApplication::processEvents();
  EXPECT_EQ(rich->Widget()->geometry(), QRect(10, 20, 200, 100)) << "two arguments only move";
  ASSERT_TRUE(QMetaObject::invokeMethod(obj, "Move", Q_ARG(double, 5), Q_ARG(double, 6), Q_ARG(double, 150),
                                        Q_ARG(double, 80)));
  QApplication::processEvents();
  EXPECT_EQ(rich->Widget()->geometry(), QRect(5, 6, 150, 80));
  EXPECT_EQ(inner->geometry(), QRect(0, 0, 150, 80)) << "the inner box fills the container";

  // Enabled goes to the inner box alone, while the container stays enabled.
  obj->setProperty("Enabled", false);
  EXPECT_FALSE(inner->isEnabled());
  EXPECT_TRUE(rich->Widget()->isEnabled()) << "only the box's input is off";
  obj->setProperty("Visible", false);
  EXPECT_FALSE(inner->isVisible());
  // The window handle must exist and must not be the object's own id, since the two are separate
  // numbers.
  EXPECT_NE(obj->property("hWnd").toLongLong(), 0);
  EXPECT_NE(obj->property("hWnd").toULongLong(), obj->Id());
}

namespace {

// Builds the request as for a written setting. A word that is no number gives a Number of 0 with
// its text intact, so the setting has to look at the text to tell such a word from a real 0.
// Errors come out as exceptions, which the caller can test for.
void WriteSetting(KivObject* obj, const QString& word, const QString& value) {
  SettingRequest r;
  r.Name = word;
  r.RawText = r.ValueText = value;
  r.Number = value.toDouble();
  SettingReply reply;
  ExTextSetting(SettingWrite, obj, r, reply);
}

}  // namespace

// The long words of the pointer table are words, not file names; a file that
// cannot be loaded leaves the pointer as it was.
TEST(RichTextSettings, PointerWordsComeFromTheTableBeforeFiles) {
  EnsureApplication();
  QWidget canvas;
  KivObject* obj = MakeRichText(nullptr, &canvas, QStringLiteral("ExTx1"), 1);
  // A text edit shows its pointer over the viewport, so the shape is read there and not from the
  // box.
  QWidget* area = RichBoxOf(obj)->viewport();
  WriteSetting(obj, QStringLiteral("マウスカーソル"), QStringLiteral("矢印と砂時計"));
  EXPECT_EQ(area->cursor().shape(), Qt::BusyCursor);
  // A number is accepted as well as a word. It also changes the shape, so that the failed file
  // below can be told apart from a fall back to the earlier pointer.
  WriteSetting(obj, QStringLiteral("マウスカーソル"), QStringLiteral("11"));
  EXPECT_EQ(area->cursor().shape(), Qt::WaitCursor);
  EXPECT_ANY_THROW(WriteSetting(obj, QStringLiteral("マウスカーソル"), QStringLiteral("/nonexistent/x.cur")));
  EXPECT_EQ(area->cursor().shape(), Qt::WaitCursor);
}

// Addresses are marked in what the box shows; the text's own formats stay.
TEST(RichTextSettings, AddressColouringKeepsTheTextsFormatting) {
  EnsureApplication();
  QWidget canvas;
  KivObject* obj = MakeRichText(nullptr, &canvas, QStringLiteral("ExTx1"), 1);
  KivRichTextBox* box = RichBoxOf(obj);
  ASSERT_TRUE(ReadRtf(QStringLiteral("{\\rtf1 {\\b see} http://example.com/a x}"), box->document()));
  WriteSetting(obj, QStringLiteral("アドレス色付け"), QStringLiteral("1"));
  const QTextBlock block = box->document()->begin();
  // The marks are looked for in the layout, which holds formats for display only. The document's
  // own character formats, read through the fragments below, are a separate matter.
  const QList<QTextLayout::FormatRange> marks = block.layout()->formats();
  ASSERT_EQ(marks.size(), 1);
  // The mark ends before the blank, so the x after the address is not part of it.
  EXPECT_EQ(block.text().mid(marks[0].start, marks[0].length), QStringLiteral("http://example.com/a"));
  EXPECT_TRUE(marks[0].format.fontUnderline());
  EXPECT_EQ(block.begin().fragment().text(), QStringLiteral("see"));
  // Still bold with the colouring on: the marks were laid over the text and not merged into its
  // formats.
  EXPECT_GE(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
  WriteSetting(obj, QStringLiteral("アドレス色付け"), QStringLiteral("0"));
  EXPECT_TRUE(box->document()->begin().layout()->formats().isEmpty());
}

TEST(RichTextSettings, AddressColouringIsNoChangeOfTheText) {
  EnsureApplication();
  QWidget canvas;
  KivObject* obj = MakeRichText(nullptr, &canvas, QStringLiteral("ExTx1"), 1);
  KivRichTextBox* box = RichBoxOf(obj);
  // The text is set before the counter is connected, so this change is not counted.
  box->setPlainText(QStringLiteral("see www.example.com"));
  int changes = 0;
  QObject::connect(box, &QTextEdit::textChanged, [&] { ++changes; });
  // Colouring an address already in the text must not raise textChanged, or whoever listens would
  // take it for an edit.
  WriteSetting(obj, QStringLiteral("アドレス色付け"), QStringLiteral("1"));
  EXPECT_EQ(changes, 0);
  box->textCursor().insertText(QStringLiteral(" http://x.y"));
  EXPECT_EQ(changes, 1) << "an edit is one change, its colouring none";
}
