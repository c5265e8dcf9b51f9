// What the table functions share: the busy pointer, progress reports, and the
// position words N行目 / N列目.
#pragma once

#include "platform/busy.h"
#include <QString>
#include <QStringList>

namespace kiv {

// Tells the program's progress procedure that element `index` (0-based) of the
// elements up to `last` is done, while 処理状況 is set.
void ReportProgress(qsizetype index, qsizetype last);
// The final report of a loop over `count` elements: the last index twice.
void ReportProgressEnd(qsizetype count);

enum PositionKind { PlainPosition, RowPosition, ColumnPosition };
// The kind of a position text (ending in 行目, in 列目, or neither) and the text
// of its number (the text before the suffix, or the whole text).
PositionKind SplitPosition(const QString& position, QString& number);

// A number text as a whole number (halves to even): a text that is not numeric
// fails, one out of range is an overflow.
qint32 WholeNumber(const QString& text);

// The rows of a table (every CRLF separates; an empty text is one empty row).
QStringList TableRows(const QString& table);

// Messages 9 (no such row) and 10 (no such column), information icon, the
// number as %1 and the position text as the word.
void RaiseNoRow(qint32 number, const QString& word);
void RaiseNoColumn(qint32 number, const QString& word);

}  // namespace kiv
