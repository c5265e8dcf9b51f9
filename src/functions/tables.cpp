// Table, list and dictionary functions: counting, splitting, joining, deleting,
// 配列処理, dictionary keys and the column statistics. The value comes in as text
// and the result goes out as text; no variable is changed.
#include <QStringView>
#include <cmath>
#include <optional>

#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "functions/tablekit.h"

namespace kiv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// 配列数: table, direction (行 rows, 列 the widest row, else every cell).
void FnTableCount(QString& result, QString& args) {
  QString table, direction;
  SplitArgs(args, true, {table, direction});
  NormalizeSeparators(table);
  if (table.endsWith(CRLF)) table.chop(2);
  if (table.isEmpty()) {
    result = QStringLiteral("0");
    return;
  }
  const qsizetype breaks = CountOf(table, CRLF);
  qsizetype count = 0;
  if (direction == u"行") {
    count = breaks + 1;
  } else if (direction == u"列") {
    for (QStringView row : QStringView(table).split(CRLF)) count = qMax(count, row.count(u',') + 1);
  } else {
    count = table.count(u',') + breaks + 1;
  }
  result = QString::number(count);
}

// 辞書一覧: the keys (the text before each line's first "="), a line without "="
// giving an empty key.
void FnDictKeys(QString& result, QString& args) {
  QString dictionary;
  SplitArgs(args, true, {dictionary});
  QStringList keys;
  for (QStringView line : QStringView(dictionary).split(CRLF)) {
    const qsizetype eq = line.indexOf(u'=');
    keys.append(eq < 0 ? QString() : line.left(eq).toString());
  }
  result = ArrayToList(keys);
}

// 辞書削除: the dictionary without the lines of the key (compared as dictionary keys
// are everywhere: without regard to letter case) and without lines lacking "=".
void FnDictRemove(QString& result, QString& args) {
  QString dictionary, key;
  SplitArgs(args, true, {dictionary, key});
  const QString wanted = NameKey(key);
  QStringList kept;
  for (QStringView line : QStringView(dictionary).split(CRLF)) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && NameKey(line.left(eq).toString()) != wanted) kept.append(line.toString());
  }
  result = kept.join(CRLF);
}

// The number of a position word: the text before 行目 / 列目 (or the whole text),
// evaluated and made a whole number.
qint32 PositionNumber(const QString& numberText) { return WholeNumber(EvalValue(numberText)); }

// 配列削除: table, position as written (N列目, N行目, or an item of the value read as a list).
void FnTableDelete(QString& result, QString& args) {
  QString table, position;
  SplitArgs(args, false, {table, position});
  table = EvalValue(table);
  QString numberText;
  const PositionKind kind = SplitPosition(position, numberText);
  const qint32 n = PositionNumber(numberText);
  if (kind == ColumnPosition) {
    if (n < 1) return RaiseNoColumn(n, position);
    NormalizeSeparators(table);
    QStringList rows = TableRows(table);
    for (QString& row : rows) {
      QStringList cells = row.split(u',');
      if (cells.size() < n) continue;
      cells.removeAt(n - 1);
      row = cells.join(u',');
    }
    result = rows.join(CRLF);
  } else if (kind == RowPosition) {
    QStringList rows = TableRows(table);
    if (n < 1 || n > rows.size()) return RaiseNoRow(n, position);
    rows.removeAt(n - 1);
    result = rows.join(CRLF);
  } else {
    NormalizeSeparators(table);
    QStringList items = table.split(u',');
    if (n < 1 || n > items.size()) return RaiseNoColumn(n, position);
    items.removeAt(n - 1);
    result = items.join(u',');
  }
}

// One element of 配列処理: それ is the element's plain text, the value of the
// expression replaces it in stored form.
QString MapElement(const QString& plain, const QString& expression) {
  KIV().ResultValue = plain;
  QString e = expression;
  return EscapeListItem(EvalValue(e));
}

// 配列処理: table, target (N列目, N行目 or the whole value as a list), expression as
// written → the table with every element of the target replaced by the value of
// the expression. The elements are this call's own copy: the expression may
// assign to the variable the table came from.
void FnTableMap(QString& result, QString& args) {
  QString table, target, expression;
  SplitArgs(args, false, {table, target, expression});
  table = EvalValue(table);
  target = EvalValue(target);
  BusyPointer busy;
  QString numberText;
  const PositionKind kind = SplitPosition(target, numberText);
  if (kind == PlainPosition) {
    QStringList items = ListToArray(table);
    StripPair(expression, u'「', u'」');
    const qsizetype last = items.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
      items[i] = MapElement(items[i], expression);
      ReportProgress(i, last);
    }
    ReportProgressEnd(items.size());
    result = items.join(u',');
    return;
  }
  const qint32 n = PositionNumber(numberText);
  NormalizeSeparators(table);
  QStringList rows = TableRows(table);
  if (kind == ColumnPosition) {
    if (n < 1) return RaiseNoColumn(n, target);
    const qsizetype last = rows.size() - 1;
    for (qsizetype r = 0; r <= last; ++r) {
      QStringList cells = rows[r].split(u',');
      if (cells.size() < n) Fail(QStringLiteral("row too short"));
      cells[n - 1] = MapElement(EscapeListItem(cells[n - 1], true), expression);
      rows[r] = cells.join(u',');
      ReportProgress(r, last);
    }
    ReportProgressEnd(rows.size());
  } else {
    if (n < 1 || n > rows.size()) return RaiseNoRow(n, target);
    QStringList cells = rows[n - 1].split(u',');
    const qsizetype last = cells.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
      cells[i] = MapElement(EscapeListItem(cells[i], true), expression);
      ReportProgress(i, last);
    }
    ReportProgressEnd(cells.size());
    rows[n - 1] = cells.join(u',');
  }
  result = rows.join(CRLF);
}

// 行数, 何行: CRLFs + 1 of the whole argument's value.
void FnLineCount(QString& result, QString& args) {
  result = QString::number(CountOf(EvalValue(args), CRLF) + 1);
}

// SplitToList, its cells handed on to the value that takes the list: they
// are where the split wrote its separators, so the list is not scanned again.
QString SplitWithCells(const QString& text, QStringView delimiter) {
  auto cells = MakeShared<ListCells>();
  QString list = SplitToList(text, delimiter, &cells->separators);
  KivValue::OfferCells(list, std::move(cells));
  return list;
}

// 区切れ: text, delimiter.
void FnSplit(QString& result, QString& args) {
  QString text, delimiter;
  SplitArgs(args, true, {text, delimiter});
  result = SplitWithCells(text, delimiter);
}

// 行区切り: the lines of the text as a list.
void FnSplitLines(QString& result, QString& args) {
  QString text;
  SplitArgs(args, true, {text});
  result = SplitWithCells(text, CRLF);
}

// 繋げろ: list, delimiter (any text, also empty or CRLF).
void FnJoin(QString& result, QString& args) {
  QString list, delimiter;
  SplitArgs(args, true, {list, delimiter});
  result = ListToArray(list).join(delimiter);
}

// The cells of the column argument of 列取り出し and the statistics: table, column
// read as a whole number (0: every cell). An empty table is a failure.
QStringList ColumnCells(QString& args) {
  QString table;
  qint32 column = 0;
  SplitArgs(args, true, {table, column});
  if (table.isEmpty()) Fail(QStringLiteral("empty table"));
  return TableColumn(table, column);
}

// 列取り出し: the column's cells, unescaped, joined by ",".
void FnTableColumn(QString& result, QString& args) { result = ColumnCells(args).join(u','); }

// 偏差値: the standard score 50 + 10z of every numeric cell, over the numeric cells
// of the column; a cell that is not a number, or a column without spread, keeps
// its own text.
void FnStandardScore(QString& result, QString& args) {
  const QStringList cells = ColumnCells(args);
  QVector<std::optional<double>> values(cells.size());
  double sum = 0;
  qsizetype n = 0;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    double v = 0;
    if (!ParseNumeric(cells[i], v)) continue;
    values[i] = v;
    sum += v;
    ++n;
  }
  const double mean = n > 0 ? sum / double(n) : 0;
  double squares = 0;
  for (const auto& v : values)
    if (v) squares += (*v - mean) * (*v - mean);
  const double deviation = n > 0 ? std::sqrt(squares / double(n)) : 0;
  QStringList scores;
  scores.reserve(cells.size());
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (values[i] && deviation > 0)
      scores.append(NumberText(50 + 10 * (*values[i] - mean) / deviation));
    else
      scores.append(cells[i]);
  }
  result = scores.join(u',');
}

// 平均: the mean of the non-empty cells (their leading numbers); none: empty text.
void FnAverage(QString& result, QString& args) {
  double sum = 0;
  qsizetype n = 0;
  for (const QString& cell : ColumnCells(args)) {
    if (cell.isEmpty()) continue;
    sum += ToNumber(cell);
    ++n;
  }
  if (n > 0) result = NumberText(sum / double(n));
}

// 合計: the sum of the cells' leading numbers (0 for an empty cell or one without).
void FnSum(QString& result, QString& args) {
  double sum = 0;
  for (const QString& cell : ColumnCells(args)) sum += ToNumber(cell);
  result = NumberText(sum);
}

}  // namespace

void RegisterTableFunctions(NameTable& t) {
  RegisterFunction(t, FnTableCount, QStringLiteral("配列数"), 1, QStringLiteral("から,方向"));
  RegisterFunction(t, FnDictKeys, QStringLiteral("辞書一覧"), 1);
  RegisterFunction(t, FnDictRemove, QStringLiteral("辞書削除"), 2);
  RegisterFunction(t, FnTableDelete, QStringLiteral("配列削除"), 2, QStringLiteral("から,を"));
  RegisterFunction(t, FnTableMap, QStringLiteral("配列処理"), 3);
  RegisterFunction(t, FnLineCount, QStringLiteral("行数,何行"), 1);
  RegisterFunction(t, FnSplit, QStringLiteral("区切れ"), 2, QStringLiteral("を,で"));
  RegisterFunction(t, FnSplitLines, QStringLiteral("行区切り"), 1);
  RegisterFunction(t, FnJoin, QStringLiteral("繋げろ"), 2, QStringLiteral("を,で"));
  RegisterFunction(t, FnTableColumn, QStringLiteral("列取り出し"), 2, QStringLiteral("から,列目"));
  RegisterFunction(t, FnStandardScore, QStringLiteral("偏差値"), 1, QStringLiteral("から,列目"));
  RegisterFunction(t, FnAverage, QStringLiteral("平均"), 1, QStringLiteral("から,列目"));
  RegisterFunction(t, FnSum, QStringLiteral("合計"), 1, QStringLiteral("から,列目"));
}

}  // namespace kiv
