// RTF内容 of a rich text: our own reader and writer of the part of RTF a rich
// text keeps — bold, italic, underline, strike-out, colour (\cf over
// \colortbl), face (\f over \fonttbl), size (\fs), alignment (\ql \qc \qr),
// indents (\li \ri), paragraphs, \uN and \'hh bytes in code page 932. What the
// writer writes the reader reads back. RTF comes from the program, so the
// reader bounds its size, group depth and tables, and a text it cannot take
// leaves the document as it was.
#pragma once
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace kiv {

inline constexpr int kRtfMaxLength = 16 * 1024 * 1024;  // characters of RTF text
inline constexpr int kRtfMaxDepth = 128;                // nested groups
inline constexpr int kRtfMaxTable = 4096;               // entries of a font or colour table

struct RtfRun {
  QString text;
  QTextCharFormat format;
};

struct RtfParagraph {
  QTextBlockFormat format;
  QList<RtfRun> runs;
};

// The paragraphs of an RTF text; false (and `out` untouched) when the text is
// no RTF, is malformed or passes a bound.
bool ParseRtf(const QString& rtf, QList<RtfParagraph>& out);
// The document's whole content replaced by the RTF text; false and nothing
// changed when ParseRtf refuses it.
bool ReadRtf(const QString& rtf, QTextDocument* document);
QString WriteRtf(const QTextDocument* document);

// Indents: RTF counts twips, the rich text's members pixels.
double RtfTwipsToPixels(int twips);
int RtfPixelsToTwips(double pixels);

}  // namespace kiv
