// Rich texts: their own words on the inner box first, then the common words
// on the object as given, then 438. A read of a selection that mixes values
// (part bold, part not) gives the empty text.
#include <QScrollBar>
#include <QTextBlock>

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/placement.h"
#include "window/mousepointer.h"
#include "window/richtext.h"
#include "window/rtf.h"
#include "window/textpositions.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

// The row functions reach the inner box through this check, so a null object fails as gone and an
// object without a rich text box fails as having no such setting, before anything is changed.
KivRichTextBox* BoxOf(KivObject* o) {
  if (!o) FailGone();
  KivRichTextBox* box = RichBoxOf(o);
  if (!box) FailNoSetting();
  return box;
}

// A number that does not fit 32 bits fails instead of being cut.
int Whole(double n) {
  qint32 v = 0;
  if (!ToInt32(n, v)) FailOverflow();
  return v;
}

// The format function is called only when there is a value, so the formatters passed in need no
// case for a mixed selection.
template <class T, class Format>
QString Mixed(const std::optional<T>& v, Format format) {
  return v ? format(*v) : QString();
}

QString SwitchText(const std::optional<bool>& v) { return Mixed(v, [](bool on) { return BoolText(on); }); }

// The position is the alignment number handed to RichSelection: left 0, right 1, centre 2. Centre
// comes last, not in the middle.
const QStringList& AlignmentWords() {
  static const QStringList words = {QStringLiteral("左揃え"), QStringLiteral("右揃え"), QStringLiteral("中央揃え")};
  return words;
}

// No wrapping is a right margin of 100000, as the box keeps it.
constexpr int kNoWrapMargin = 100000;

// The wrap switch and the RightMargin property are two records of one state and must be changed
// together. Reading 折り返し asks only Wraps(), so a margin changed alone would not show there.
void WriteWrap(O o, R r) {
  KivRichTextBox* box = BoxOf(o);
  box->SetWraps(r.Number != 0);
  box->setProperty("RightMargin", r.Number != 0 ? 0 : kNoWrapMargin);
}

// The text is read straight into the document of the box, and a false result becomes a failure of
// the word.
void WriteRtfText(O o, R r) {
  if (!ReadRtf(r.ValueText, BoxOf(o)->document())) Fail(QStringLiteral("the RTF text cannot be read"));
}

// The current font is copied and only its family changed, so the size and the other font
// properties survive the write.
void WriteFontName(O o, R r) {
  KivRichTextBox* box = BoxOf(o);
  QFont f = box->font();
  f.setFamily(r.ValueText);
  box->setFont(f);
}

void WriteFontSize(O o, R r) {
  KivRichTextBox* box = BoxOf(o);
  // The test is written as a negated range so that a NaN, for which every comparison is false, is
  // refused as well. 1638 passes, 0 and 1638.5 fail, and fractions such as 10.5 are kept.
  if (!(r.Number > 0 && r.Number <= 1638)) Fail(QStringLiteral("the font size is out of range"));
  QFont f = box->font();
  f.setPointSizeF(r.Number);
  box->setFont(f);
}

void WriteBackground(O o, R r) {
  KivRichTextBox* box = BoxOf(o);
  QPalette p = box->palette();
  // Base is the palette role Qt uses behind the text of entry widgets; the other colours of the
  // palette stay as they were. The colour is parsed from RawText, the value as the program wrote
  // it.
  p.setColor(QPalette::Base, ColorOfNumber(ParseColor(r.RawText)));
  box->setPalette(p);
}

// The pointer table first, then a file, over the box's text area.
void WritePointer(O o, R r) {
  QWidget* area = BoxOf(o)->TextArea();
  QString text = r.ValueText;
  SetMousePointer(area, ResolveMousePointer(text, area));
}

// The line is the one holding the caret itself, which with a selection may be its end, while
// カーソル位置 goes by the start of the selection. The line's start and length count characters in the
// whole plain text, so mid() can cut it out directly.
QString ReadCaretLine(O o, R) {
  KivRichTextBox* box = BoxOf(o);
  const QList<ShownLine> lines = ShownLinesOf(box);
  const ShownLine& line = lines[ShownLineOf(lines, box->textCursor().position())];
  return TextOfDocument(box->toPlainText().mid(line.start, line.length));
}

QString ReadCaretPlace(O o, R) {
  KivRichTextBox* box = BoxOf(o);
  const QList<ShownLine> lines = ShownLinesOf(box);
  const int start = box->textCursor().selectionStart();
  const int i = ShownLineOf(lines, start);
  // Line and column both count from 1. With the selection starting at 12 in the second line, which
  // starts at 10, i is 1 and the result is "2,3".
  return NumberText(i + 1) + u',' + NumberText(start - lines[i].start + 1);
}

// The point (0, 0) is the top left corner of the visible area, so the character found there
// depends on how far the box is scrolled. Its line is then counted from 1.
QString ReadFirstLine(O o, R) {
  KivRichTextBox* box = BoxOf(o);
  const int top = box->cursorForPosition(QPoint(0, 0)).position();
  return NumberText(ShownLineOf(ShownLinesOf(box), top) + 1);
}

// A negative limit is refused before the box is touched; 0 is accepted. Only the number is stored
// here, and text already in the box is not shortened by this step.
void WriteMaxLength(O o, R r) {
  const int n = Whole(r.Number);
  if (n < 0) Fail(QStringLiteral("the limit is out of range"));
  BoxOf(o)->maxLength = n;
}

// A read gives empty text for a mixed selection, but a write sets the whole selection to one
// state, with any nonzero number meaning on.
#define KIV_SEL_SWITCH_ROW(word, which)                                                         \
  {word, ReadWrite, [](O o, R) { return SwitchText(RichSelection::Switch(BoxOf(o), which)); }, \
   [](O o, R r) { RichSelection::SetSwitch(BoxOf(o), which, r.Number != 0); }}
// The second argument chooses the side: true for the right indent, false for the left.
#define KIV_SEL_INDENT_ROW(word, right)                                                                  \
  {word, ReadWrite,                                                                                      \
   [](O o, R) { return Mixed(RichSelection::Indent(BoxOf(o), right), [](double v) { return SingleText(v); }); }, \
   [](O o, R r) { RichSelection::SetIndent(BoxOf(o), right, r.Number); }}

// These rows are tried before the common words, so a word found in both is answered here, on the
// inner box.
const SettingRows kExTextRows = {
    {u"内容", ReadWrite, [](O o, R) { return RichText(BoxOf(o)); }, [](O o, R r) { SetRichText(BoxOf(o), r.ValueText); }},
    {u"RTF内容", ReadWrite, [](O o, R) { return WriteRtf(BoxOf(o)->document()); }, WriteRtfText},
    {u"文字数", ReadOnly, [](O o, R) { return NumberText(RichText(BoxOf(o)).size()); }, nullptr},
    {u"フォント名", ReadWrite, [](O o, R) { return BoxOf(o)->font().family(); }, WriteFontName},
    {u"フォントサイズ", ReadWrite, [](O o, R) { return SingleText(BoxOf(o)->font().pointSizeF()); }, WriteFontSize},
    {u"折り返し", ReadWrite,
     [](O o, R) { return BoolText(BoxOf(o)->Wraps()); }, WriteWrap},
    {u"アドレス色付け", WriteOnly, nullptr, [](O o, R r) { SetAddressColouring(BoxOf(o), Whole(r.Number) != 0); }},
    // the value is not looked at, and nothing switches it off again
    {u"縦書き", WriteOnly, nullptr, [](O o, R) {
       // Called only for its check: an object without a rich text box fails here, before
       // SetRichVertical is given the object itself rather than the box.
       BoxOf(o);
       SetRichVertical(o);
     }},
    {u"背景", WriteOnly, nullptr, WriteBackground},
    {u"マウスカーソル", WriteOnly, nullptr, WritePointer},
    {u"選択", ReadWrite, [](O o, R) { return RichSelText(BoxOf(o)); },
     [](O o, R r) { SetRichSelText(BoxOf(o), r.ValueText); }},
    {u"選択スタート", ReadWrite, [](O o, R) { return NumberText(RichSelStart(BoxOf(o))); },
     [](O o, R r) { SetRichSelStart(BoxOf(o), Whole(r.Number)); }},
    {u"選択長さ", ReadWrite, [](O o, R) { return NumberText(RichSelLength(BoxOf(o))); },
     [](O o, R r) { SetRichSelLength(BoxOf(o), Whole(r.Number)); }},
    KIV_SEL_SWITCH_ROW(u"選択太字", RichSwitch::Bold),
    KIV_SEL_SWITCH_ROW(u"選択斜体", RichSwitch::Italic),
    KIV_SEL_SWITCH_ROW(u"選択下線", RichSwitch::Underline),
    KIV_SEL_SWITCH_ROW(u"選択取り消し線", RichSwitch::StrikeOut),
    {u"選択色", ReadWrite,
     [](O o, R) { return Mixed(RichSelection::Colour(BoxOf(o)), [](const QColor& c) { return ColorToHex(ColorNumberOf(c)); }); },
     [](O o, R r) { RichSelection::SetColour(BoxOf(o), ColorOfNumber(ParseColor(r.RawText))); }},
    {u"選択フォント名", ReadWrite, [](O o, R) { return RichSelection::FontName(BoxOf(o)).value_or(QString()); },
     [](O o, R r) { RichSelection::SetFontName(BoxOf(o), r.ValueText); }},
    {u"選択フォントサイズ", ReadWrite,
     [](O o, R) { return Mixed(RichSelection::FontSize(BoxOf(o)), [](double v) { return SingleText(v); }); },
     [](O o, R r) { RichSelection::SetFontSize(BoxOf(o), r.Number); }},
    {u"選択文字位置", ReadWrite,
     [](O o, R) { return Mixed(RichSelection::Alignment(BoxOf(o)), [](int a) { return ItemOfList(a, AlignmentWords()); }); },
     [](O o, R r) {
       // The index is checked before the selection is touched, so a refused word leaves the
       // alignment as it was.
       const int a = IndexInList(r.ValueText, AlignmentWords());
       if (a < 0 || a > 2) Fail(QStringLiteral("no such alignment"));
       RichSelection::SetAlignment(BoxOf(o), a);
     }},
    KIV_SEL_INDENT_ROW(u"選択左余白", false),
    KIV_SEL_INDENT_ROW(u"選択右余白", true),
    {u"選択余白", ReadWrite,
     [](O o, R) { return Mixed(RichSelection::Indent(BoxOf(o), false), [](double v) { return SingleText(v); }); },
     [](O o, R r) {
       // One number goes to both sides, but the read above returns the left indent alone. With 10
       // on the left and 20 on the right, 選択余白 reads as 10.
       RichSelection::SetIndent(BoxOf(o), false, r.Number);
       RichSelection::SetIndent(BoxOf(o), true, r.Number);
     }},
    {u"選択文字ロック", ReadWrite,
     [](O o, R) {
       // The words True and False are written out here, where the other selection switches go
       // through BoolText. A mixed selection still gives empty text.
       return Mixed(RichSelection::Switch(BoxOf(o), RichSwitch::Protected),
                    [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); });
     },
     [](O o, R r) { RichSelection::SetSwitch(BoxOf(o), RichSwitch::Protected, r.Number != 0); }},
    {u"行内容", ReadOnly, ReadCaretLine, nullptr},
    {u"カーソル位置", ReadOnly, ReadCaretPlace, nullptr},
    {u"変更済み", ReadWrite, [](O o, R) { return BoolText(BoxOf(o)->document()->isModified()); },
     [](O o, R r) { BoxOf(o)->document()->setModified(r.Number != 0); }},
    {u"行数", ReadOnly, [](O o, R) { return NumberText(ShownLinesOf(BoxOf(o)).size()); }, nullptr},
    {u"先頭行", ReadOnly, ReadFirstLine, nullptr},
    {u"制限文字数", ReadWrite, [](O o, R) { return NumberText(BoxOf(o)->maxLength); }, WriteMaxLength},
    {u"入力ロック", ReadWrite, [](O o, R) { return BoolText(BoxOf(o)->isReadOnly()); },
     [](O o, R r) { BoxOf(o)->setReadOnly(r.Number != 0); }},
};

}  // namespace

// The result is −1 whether the own rows or the common words took the word; a word neither has
// leaves by the failure, not by a return value.
int ExTextSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return OwnWordsFirst(kExTextRows, mode, obj, req, reply);
}

}  // namespace kiv
