// The RTF reader: a tokenizer over the text and a state per group. Text bytes
// (plain characters and \'hh) gather until a control word or group boundary
// and are then decoded as code page 932, so a double-byte character written as
// two \'hh escapes stays one character.
#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <cmath>

#include "platform/codepage.h"
#include "window/rtf.h"

namespace kiv {

// 15 twips make a pixel, as at 96 pixels to the inch: 720 twips give 48 pixels.
double RtfTwipsToPixels(int twips) { return twips / 15.0; }

// Rounds to the nearest twip, so whole twips survive the way to pixels and back.
int RtfPixelsToTwips(double pixels) { return int(std::lround(pixels * 15.0)); }

namespace {

enum class Destination { Text, FontTable, ColourTable, Skip };

// Opening a group copies the enclosing state and closing it drops the copy, so formatting set
// inside braces ends with them.
struct GroupState {
  Destination dest = Destination::Text;
  bool bold = false, italic = false, underline = false, strike = false;
  int colour = 0;  // 0: the default colour
  int font = -1;   // -1: the default font
  int halfPoints = 0;
  int align = 0;  // 0 left, 1 right, 2 centre
  int left = 0, right = 0;  // twips
  int skipAfterUnicode = 1;
};

// Word turns a group that holds one of these words to Skip, and the groups nested in it inherit
// that, so none of their content reaches the document.
bool IsSkippedDestination(const QString& word) {
  static const QStringList words = {
      QStringLiteral("stylesheet"), QStringLiteral("info"),      QStringLiteral("pict"),
      QStringLiteral("object"),     QStringLiteral("header"),    QStringLiteral("footer"),
      QStringLiteral("headerl"),    QStringLiteral("headerr"),   QStringLiteral("footerl"),
      QStringLiteral("footerr"),    QStringLiteral("footnote"),  QStringLiteral("fldinst"),
      QStringLiteral("listtable"),  QStringLiteral("listoverridetable"), QStringLiteral("revtbl"),
      QStringLiteral("rsidtbl"),    QStringLiteral("generator"), QStringLiteral("themedata"),
      QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("xmlnstbl"),
      QStringLiteral("colorschememapping"), QStringLiteral("filetbl"), QStringLiteral("pntext")};
  return words.contains(word);
}

// Run walks the text once, handing backslashes to ControlWord and other characters to Char. Text
// moves from bytes_ to pending_, then into the runs of current_, and at a paragraph's end into
// paragraphs_. The text is held by reference and must outlive the reader, which serves for one Run
// only, as nothing is reset.
class RtfReader {
 public:
  explicit RtfReader(const QString& rtf) : s_(rtf) {}
  bool Run(QList<RtfParagraph>& out);

 private:
  bool Group();
  bool ControlWord();
  bool Word(const QString& word, bool hasParam, int param);
  void Symbol(QChar c);
  void Byte(char b);
  void Char(QChar c);
  void Flush();
  void EndParagraph();
  void TableText();
  QTextCharFormat CharFormat() const;
  QTextBlockFormat BlockFormat() const;
  // Needs a state on the stack; Run puts a base state there before it reads anything.
  GroupState& St() { return stack_.last(); }

  const QString& s_;
  qsizetype at_ = 0;
  QList<GroupState> stack_;
  bool failed_ = false;
  bool ignorableNext_ = false;  // \* before a destination word
  int skip_ = 0;                // characters still to drop after \uN
  QByteArray bytes_;            // text bytes not yet decoded
  QString pending_;             // decoded text of the current run
  // The format of all the text waiting in bytes_ and pending_, so both must be flushed before it
  // changes.
  QTextCharFormat pendingFormat_;
  QList<RtfParagraph> paragraphs_;
  RtfParagraph current_;
  QTextBlockFormat lastFormat_;
  bool endedByPar_ = false;
  // Starts as -1, which no entry of the font table can have, since \f refuses negative numbers.
  int deff_ = -1;
  QHash<int, QString> fonts_;
  int tableFont_ = 0;
  QList<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;
};

QTextCharFormat RtfReader::CharFormat() const {
  const GroupState& g = stack_.last();
  QTextCharFormat f;
  if (g.bold) f.setFontWeight(QFont::Bold);
  if (g.italic) f.setFontItalic(true);
  if (g.underline) f.setFontUnderline(true);
  if (g.strike) f.setFontStrikeOut(true);
  // Colour 0, a number past the table and a blank entry all leave the foreground unset, so the
  // default colour shows.
  if (g.colour > 0 && g.colour < colours_.size() && colours_[g.colour].isValid())
    f.setForeground(colours_[g.colour]);
  const int font = g.font >= 0 ? g.font : deff_;
  if (fonts_.contains(font)) f.setFontFamilies(QStringList{fonts_.value(font)});
  // \fs counts half points, so 24 gives 12 points; 0 leaves the size unset.
  if (g.halfPoints > 0) f.setFontPointSize(g.halfPoints / 2.0);
  return f;
}

QTextBlockFormat RtfReader::BlockFormat() const {
  const GroupState& g = stack_.last();
  QTextBlockFormat f;
  f.setAlignment(g.align == 2 ? Qt::AlignHCenter : g.align == 1 ? Qt::AlignRight : Qt::AlignLeft);
  f.setLeftMargin(RtfTwipsToPixels(g.left));
  f.setRightMargin(RtfTwipsToPixels(g.right));
  return f;
}

// Decoded bytes join the run; a run ends where the format changes.
void RtfReader::Flush() {
  if (St().dest != Destination::Text) return;  // a table's bytes wait for its ";"
  if (!bytes_.isEmpty()) {
    pending_ += FromCp932(bytes_);
    bytes_.clear();
  }
  if (pending_.isEmpty()) return;
  // Flush also runs at each brace, so text split by a group that changes no format is joined to
  // the same run again.
  if (!current_.runs.isEmpty() && current_.runs.last().format == pendingFormat_)
    current_.runs.last().text += pending_;
  else
    current_.runs.append({pending_, pendingFormat_});
  pending_.clear();
}

void RtfReader::Char(QChar c) {
  if (skip_ > 0) {
    --skip_;
    return;
  }
  if (St().dest == Destination::Skip) return;
  if (St().dest != Destination::Text) {
    bytes_.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    return;
  }
  endedByPar_ = false;
  const QTextCharFormat f = CharFormat();
  // The waiting text is flushed under its old format before the new one is noted; the other way
  // round it would take the new format.
  if (f != pendingFormat_) {
    Flush();
    pendingFormat_ = f;
  }
  if (c.unicode() < 128) {
    bytes_.append(char(c.unicode()));
  } else {
    // This character is already decoded, so the bytes before it go first to keep the order of the
    // text.
    Flush();
    pending_ += c;
  }
}

void RtfReader::Byte(char b) {
  if (skip_ > 0) {
    --skip_;
    return;
  }
  if (St().dest == Destination::Skip) return;
  if (St().dest == Destination::Text) {
    endedByPar_ = false;
    const QTextCharFormat f = CharFormat();
    if (f != pendingFormat_) {
      Flush();
      pendingFormat_ = f;
    }
  }
  bytes_.append(b);
}

// The block format is read at the end of the paragraph, so an alignment or indent given anywhere
// before \par holds for the whole of it. The group's state stays, so the next paragraph starts
// with the same settings.
void RtfReader::EndParagraph() {
  Flush();
  current_.format = BlockFormat();
  paragraphs_.append(current_);
  current_ = RtfParagraph();
  endedByPar_ = true;
}

// A table entry ends at ";": a font's name, or a colour (none given: the default).
void RtfReader::TableText() {
  if (St().dest == Destination::FontTable) {
    const QString name = FromCp932(bytes_).trimmed();
    bytes_.clear();
    if (!name.isEmpty()) fonts_.insert(tableFont_, name);
    if (fonts_.size() > kRtfMaxTable) failed_ = true;
  } else {
    bytes_.clear();
    // The position in the list is the \cf number: {\colortbl;\red255\green0\blue0;} appends a
    // blank entry 0 and red as entry 1, so \cf1 is red.
    colours_.append(colourSet_ ? QColor(red_, green_, blue_) : QColor());
    // Back to zero, so a component that the next entry leaves out counts as 0 instead of keeping
    // this entry's value.
    red_ = green_ = blue_ = 0;
    colourSet_ = false;
    if (colours_.size() > kRtfMaxTable) failed_ = true;
  }
}

void RtfReader::Symbol(QChar c) {
  switch (c.unicode()) {
    case '\\': case '{': case '}': Char(c); break;
    case '~': Char(QChar(0x00A0)); break;
    case '_': Char(QChar(0x2011)); break;
    // A backslash before a line break means the same as \par.
    case '\n': case '\r': if (St().dest == Destination::Text) EndParagraph(); break;
    case '*': ignorableNext_ = true; break;
    default: break;  // \- and the other symbols show nothing
  }
}

// Applies one control word to the innermost group. False means a number out of its range and fails
// the whole text; unknown words are accepted and do nothing.
bool RtfReader::Word(const QString& w, bool hasParam, int p) {
  GroupState& g = St();
  const bool on = !hasParam || p != 0;
  if (g.dest == Destination::Skip) return true;
  if (ignorableNext_ || IsSkippedDestination(w)) {
    ignorableNext_ = false;
    // Flush works only while the destination is still Text, so it has to come before the switch,
    // or the text gathered so far would be left behind in bytes_.
    Flush();
    g.dest = Destination::Skip;
    return true;
  }
  if (w != QLatin1String("u")) skip_ = 0;
  if (w == QLatin1String("fonttbl")) { Flush(); g.dest = Destination::FontTable; }
  else if (w == QLatin1String("colortbl")) { Flush(); g.dest = Destination::ColourTable; }
  else if (w == QLatin1String("f")) {
    if (!hasParam || p < 0) return false;
    // In the font table \f gives the number of the entry being read; elsewhere it chooses a font
    // for the text.
    if (g.dest == Destination::FontTable) tableFont_ = p;
    else g.font = p;
  } else if (w == QLatin1String("red") || w == QLatin1String("green") || w == QLatin1String("blue")) {
    if (g.dest != Destination::ColourTable) return true;
    if (p < 0 || p > 255) return false;
    (w == QLatin1String("red") ? red_ : w == QLatin1String("green") ? green_ : blue_) = p;
    colourSet_ = true;
  } else if (g.dest != Destination::Text) return true;
  else if (w == QLatin1String("deff")) deff_ = p;
  else if (w == QLatin1String("b")) g.bold = on;
  else if (w == QLatin1String("i")) g.italic = on;
  else if (w == QLatin1String("ul")) g.underline = on;
  else if (w == QLatin1String("ulnone")) g.underline = false;
  else if (w == QLatin1String("strike")) g.strike = on;
  else if (w == QLatin1String("cf")) g.colour = qMax(0, p);
  else if (w == QLatin1String("fs")) {
    // Takes 1 to 1638 points; \fs without a number goes back to the default size.
    if (hasParam && (p < 2 || p > 3276)) return false;
    g.halfPoints = p;
  } else if (w == QLatin1String("plain")) {
    g.bold = g.italic = g.underline = g.strike = false;
    g.colour = 0, g.font = -1, g.halfPoints = 0;
  } else if (w == QLatin1String("pard")) g.align = 0, g.left = g.right = 0;
  else if (w == QLatin1String("ql") || w == QLatin1String("qj")) g.align = 0;
  else if (w == QLatin1String("qr")) g.align = 1;
  else if (w == QLatin1String("qc")) g.align = 2;
  else if (w == QLatin1String("li")) g.left = p;
  else if (w == QLatin1String("ri")) g.right = p;
  else if (w == QLatin1String("par")) EndParagraph();
  else if (w == QLatin1String("line")) Char(QChar(QChar::LineSeparator));
  else if (w == QLatin1String("tab")) Char(u'\t');
  else if (w == QLatin1String("uc")) g.skipAfterUnicode = qBound(0, p, 8);
  else if (w == QLatin1String("u")) {
    if (!hasParam || p < -32768 || p > 65535) return false;
    skip_ = 0;
    Char(QChar(char16_t(p < 0 ? p + 65536 : p)));
    skip_ = g.skipAfterUnicode;
  } else if (w == QLatin1String("emdash")) Char(QChar(0x2014));
  else if (w == QLatin1String("endash")) Char(QChar(0x2013));
  else if (w == QLatin1String("lquote")) Char(QChar(0x2018));
  else if (w == QLatin1String("rquote")) Char(QChar(0x2019));
  else if (w == QLatin1String("ldblquote")) Char(QChar(0x201C));
  else if (w == QLatin1String("rdblquote")) Char(QChar(0x201D));
  else if (w == QLatin1String("bullet")) Char(QChar(0x2022));
  return true;
}

// After the backslash: \'hh, a symbol, or a word with an optional number.
bool RtfReader::ControlWord() {
  if (at_ >= s_.size()) return false;
  const QChar c = s_[at_++];
  if (c == u'\'') {
    // The range is tested first because isxdigit is undefined for values that don't fit an
    // unsigned char.
    auto hex = [](QChar h) { return h.unicode() < 128 && std::isxdigit(h.unicode()); };
    if (at_ + 2 > s_.size() || !hex(s_[at_]) || !hex(s_[at_ + 1])) return false;
    const int b = s_.mid(at_, 2).toInt(nullptr, 16);
    at_ += 2;
    // Colour entries are made from their control words alone, so bytes have no use there.
    if (St().dest != Destination::ColourTable) Byte(char(b));
    return true;
  }
  if (!(c.unicode() < 128 && std::isalpha(c.unicode()))) {
    Symbol(c);
    return true;
  }
  const qsizetype start = at_ - 1;
  while (at_ < s_.size() && s_[at_].unicode() < 128 && std::isalpha(s_[at_].unicode()) && at_ - start < 32) ++at_;
  const QString word = s_.mid(start, at_ - start);
  bool hasParam = false;
  qint64 param = 0;
  const qsizetype numberStart = at_;
  if (at_ < s_.size() && s_[at_] == u'-') ++at_;
  // isDigit also accepts digits of other scripts, whose codes would spoil the subtraction, hence
  // the ASCII test.
  while (at_ < s_.size() && s_[at_].isDigit() && s_[at_].unicode() < 128) {
    param = param * 10 + (s_[at_].unicode() - '0');
    // Tested after each digit, so param can't overflow however long the number is, and it fits an
    // int when passed on.
    if (param > 0x7FFFFFFF) return false;
    ++at_;
    hasParam = true;
  }
  // A minus sign without digits is no parameter and is given back: \b-x sets bold and leaves "-x"
  // as text.
  if (!hasParam) at_ = numberStart;
  else if (s_[numberStart] == u'-') param = -param;
  // One space belongs to the control word as its delimiter; a second one is text.
  if (at_ < s_.size() && s_[at_] == u' ') ++at_;
  return Word(word, hasParam, int(param));
}

bool RtfReader::Run(QList<RtfParagraph>& out) {
  if (s_.size() > kRtfMaxLength || !s_.startsWith(QLatin1String("{\\rtf"))) return false;
  // This base state lies under the document's own group, so a size of 1 after the loop means that
  // every group was closed.
  stack_.append(GroupState());
  while (at_ < s_.size() && !failed_) {
    const QChar c = s_[at_++];
    if (c == u'{') {
      Flush();
      // The base state counts in the size, so exactly kRtfMaxDepth nested groups pass and one more
      // is refused.
      if (stack_.size() > kRtfMaxDepth) return false;
      stack_.append(St());
      skip_ = 0;
    } else if (c == u'}') {
      Flush();
      // A font name that the closing brace ends without a ";" is still entered.
      if (St().dest == Destination::FontTable && !bytes_.isEmpty()) TableText();
      // Leftover bytes of a table must not stay, or they would turn up as text in the group around
      // it.
      if (St().dest != Destination::Text) bytes_.clear();
      // Read before the state is removed; a last paragraph without \par takes its format from
      // here.
      if (stack_.size() == 2) lastFormat_ = BlockFormat();  // the last paragraph's, as the document ends
      stack_.removeLast();
      skip_ = 0;
      if (stack_.size() == 1) break;  // the document's group has ended
      if (stack_.isEmpty()) return false;
    } else if (c == u'\\') {
      if (!ControlWord()) return false;
    } else if (c == u'\r' || c == u'\n') {
      // Bare line breaks only lay out the RTF source and are not text.
      continue;
    } else if (c == u';' && (St().dest == Destination::FontTable || St().dest == Destination::ColourTable)) {
      TableText();
    } else {
      Char(c);
    }
  }
  if (failed_ || stack_.size() != 1) return false;
  // After the document's group only white space and null characters may follow; anything else
  // makes the text malformed.
  for (; at_ < s_.size(); ++at_)
    if (!s_[at_].isSpace() && s_[at_] != QChar(0)) return false;
  Flush();
  // a last \par only ends the document
  if (!(endedByPar_ && current_.runs.isEmpty()) || paragraphs_.isEmpty()) {
    // "a\par b" gives two paragraphs and "a\par" one, while a document without any text still
    // gives one empty paragraph.
    current_.format = lastFormat_;
    paragraphs_.append(current_);
  }
  // The only place that writes out, so each failure above leaves the caller's list as it was.
  out = paragraphs_;
  return true;
}

}  // namespace

bool ParseRtf(const QString& rtf, QList<RtfParagraph>& out) {
  RtfReader reader(rtf);
  return reader.Run(out);
}

bool ReadRtf(const QString& rtf, QTextDocument* document) {
  QList<RtfParagraph> paragraphs;
  // Parsing is complete before the document is touched, so a refused text changes nothing.
  if (!ParseRtf(rtf, paragraphs)) return false;
  QTextCursor c(document);
  // One edit block makes the whole replacement a single undo step.
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  c.setCharFormat(QTextCharFormat());
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    // Emptying the document leaves one block, which the first paragraph takes over; inserting a
    // block for it too would leave an empty line on top.
    if (i == 0) c.setBlockFormat(paragraphs[i].format);
    else c.insertBlock(paragraphs[i].format, QTextCharFormat());
    for (const RtfRun& run : paragraphs[i].runs) c.insertText(run.text, run.format);
  }
  c.endEditBlock();
  return true;
}

}  // namespace kiv
