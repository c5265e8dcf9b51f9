// The RTF writer: one \pard paragraph per block, each run a group of its own
// with its whole format, so the reader gives every run back as it was. Text
// goes out as code page 932 bytes where the code page has the character, else
// as \uN with "?" for readers that lack Unicode.
#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/codepage.h"
#include "window/rtf.h"

namespace kiv {

namespace {

// The body is written before the header, because fonts_ and colours_ fill up only as runs are met;
// Run then puts the finished tables in front. Nothing is cleared afterwards, so a writer serves
// one Run.
class RtfWriter {
 public:
  explicit RtfWriter(const QTextDocument* d) : doc_(d) {}
  QString Run();

 private:
  int FontIndex(const QString& family);
  int ColourIndex(const QColor& c);
  void Text(const QString& text);
  void Paragraph(const QTextBlock& block);
  // Leaves the control word open: what follows must start with a backslash, or with a space as
  // before the run's text.
  void Word(const char* word, int n) { body_ += QLatin1Char('\\') + QLatin1String(word) + QString::number(n); }

  const QTextDocument* doc_;
  QStringList fonts_;
  QList<QColor> colours_;
  QString body_;
};

// The position in fonts_ is the number in \fN, so entries may be appended but never moved or
// removed.
int RtfWriter::FontIndex(const QString& family) {
  qsizetype i = fonts_.indexOf(family);
  if (i < 0) {
    fonts_.append(family);
    i = fonts_.size() - 1;
  }
  return int(i);
}

// Entry 0 of the table is the default colour.
int RtfWriter::ColourIndex(const QColor& c) {
  const QColor rgb = c.toRgb();
  // Compares without alpha: colours that differ only in transparency share an entry. The +1 steps
  // over the default entry.
  for (qsizetype i = 0; i < colours_.size(); ++i)
    if (colours_[i].rgb() == rgb.rgb()) return int(i) + 1;
  colours_.append(rgb);
  return int(colours_.size());
}

// Works on bytes, not characters, so the second byte of a double-byte character can need escaping
// too: 表 is 95 5C in code page 932 and goes out as \'95 followed by \\.
QString Escaped(QByteArrayView bytes) {
  QString out;
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    if (u == '\\' || u == '{' || u == '}') out += QString(QLatin1Char('\\')) + QLatin1Char(b);
    else if (u >= 0x20 && u < 0x80) out += QLatin1Char(b);
    else out += QStringLiteral("\\'%1").arg(u, 2, 16, QLatin1Char('0'));
  }
  return out;
}

void RtfWriter::Text(const QString& text) {
  for (QChar c : text) {
    if (c == u'\t') {
      // The space ends the control word and is swallowed by the reader; without it a following
      // letter would join the word.
      body_ += QStringLiteral("\\tab ");
    } else if (c == QChar::LineSeparator || c == u'\n') {
      body_ += QStringLiteral("\\line ");
    } else {
      const QByteArray bytes = ToCp932(QString(c));
      // a character the code page lacks comes back as "?"
      if (c != u'?' && bytes == "?") body_ += QStringLiteral("\\u%1?").arg(int(qint16(c.unicode())));
      else body_ += Escaped(bytes);
    }
  }
}

void RtfWriter::Paragraph(const QTextBlock& block) {
  const QTextBlockFormat bf = block.blockFormat();
  const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
  // \pard resets the paragraph format, so the margins and alignment of the block before do not
  // carry over.
  body_ += QStringLiteral("\\pard");
  body_ += a & Qt::AlignHCenter ? QStringLiteral("\\qc") : a & Qt::AlignRight ? QStringLiteral("\\qr") : QStringLiteral("\\ql");
  Word("li", RtfPixelsToTwips(bf.leftMargin()));
  Word("ri", RtfPixelsToTwips(bf.rightMargin()));
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (!f.isValid()) continue;
    const QTextCharFormat cf = f.charFormat();
    // Attributes the run leaves unset come from the document's default font.
    const QFont font = cf.font().resolve(doc_->defaultFont());
    body_ += QStringLiteral("{\\plain");
    Word("f", FontIndex(cf.fontFamilies().toStringList().value(0, font.family())));
    // \fs counts half points: 10.5 points give \fs21. A font sized in pixels reports no point size
    // and falls back to 10 points, \fs20.
    Word("fs", int(qRound((font.pointSizeF() > 0 ? font.pointSizeF() : 10.0) * 2)));
    if (cf.hasProperty(QTextFormat::ForegroundBrush)) Word("cf", ColourIndex(cf.foreground().color()));
    if (cf.fontWeight() >= QFont::DemiBold) body_ += QStringLiteral("\\b");
    if (cf.fontItalic()) body_ += QStringLiteral("\\i");
    if (cf.fontUnderline()) body_ += QStringLiteral("\\ul");
    if (cf.fontStrikeOut()) body_ += QStringLiteral("\\strike");
    body_ += u' ';
    Text(f.text());
    body_ += u'}';
  }
  body_ += QStringLiteral("\\par\r\n");
}

QString RtfWriter::Run() {
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) Paragraph(b);
  // An empty document has no runs and so no fonts, yet \deff0 needs an entry 0 to point at.
  if (fonts_.isEmpty()) FontIndex(doc_->defaultFont().family());
  QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl");
  for (qsizetype i = 0; i < fonts_.size(); ++i)
    head += QStringLiteral("{\\f%1\\fnil\\fcharset128 %2;}").arg(i).arg(Escaped(ToCp932(QString(fonts_[i]).remove(u';'))));  // ";" ends an entry
  head += u'}';
  if (!colours_.isEmpty()) {
    // The lone ";" is the empty entry 0, which makes the first stored colour number 1, as
    // ColourIndex returned it.
    head += QStringLiteral("{\\colortbl ;");
    for (const QColor& c : colours_)
      head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    head += u'}';
  }
  return head + QStringLiteral("\r\n") + body_ + u'}';
}

}  // namespace

// The document must not be null; it is read without a test.
QString WriteRtf(const QTextDocument* document) {
  RtfWriter writer(document);
  return writer.Run();
}

}  // namespace kiv
