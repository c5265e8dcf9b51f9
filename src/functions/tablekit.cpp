/*
 * Shared helpers of the table functions: progress notices, row splitting, the two messages for a
 * missing row or column, and the reading of position words, where SplitPosition cuts off the
 * number text that WholeNumber can then convert.
 */
#include "functions/tablekit.h"

#include <QCursor>
#include <QGuiApplication>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/textkit.h"

namespace kiv {

void ReportProgress(qsizetype index, qsizetype last) {
  if (KIV().ProgressOn) NotifyProgress(index, last);
}

void ReportProgressEnd(qsizetype count) {
  // An empty loop sends nothing, since its last index would be -1.
  if (count > 0) ReportProgress(count - 1, count - 1);
}

PositionKind SplitPosition(const QString& position, QString& number) {
  if (position.endsWith(u"行目")) {
    // Both suffixes are two characters long, so 3行目 leaves 3.
    number = position.chopped(2);
    return RowPosition;
  }
  if (position.endsWith(u"列目")) {
    number = position.chopped(2);
    return ColumnPosition;
  }
  number = position;
  return PlainPosition;
}

qint32 WholeNumber(const QString& text) {
  double v = 0;
  if (!ParseNumeric(text, v)) Fail(QStringLiteral("not a number"));
  qint32 n = 0;
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

QStringList TableRows(const QString& table) { return table.split(QStringLiteral("\r\n")); }

void RaiseNoRow(qint32 number, const QString& word) {
  RaiseError(9, IconInformation, QString::number(number), word);
}

void RaiseNoColumn(qint32 number, const QString& word) {
  RaiseError(10, IconInformation, QString::number(number), word);
}

}  // namespace kiv
