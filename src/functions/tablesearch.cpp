// Table search, filter and insert functions: 配列検索, 列検索, 配列判別, 配列取り出し,
// 配列挿入, 配列交換, 最小値, 最大値. The table comes in as text and the result goes
// out as text; no variable is changed.
#include <QStringView>

#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "functions/tablekit.h"

namespace kiv {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// InStr's containment: an empty cell contains nothing, an empty piece is in every
// other cell. With `folded` the comparison of 区別しない (both sides folded).
bool CellContains(const QString& cell, const QString& piece, bool folded) {
  if (cell.isEmpty()) return false;
  return folded ? CompareFoldKey(cell).contains(piece) : cell.contains(piece);
}

// The match modes of 配列検索 and 列検索: 完全一致 equality, 区別しない folded
// containment, anything else exact containment. Cells and the search text are
// both in stored (escaped) form.
class CellMatcher {
 public:
  CellMatcher(const QString& search, const QString& mode)
      : exact_(mode == u"完全一致"), folded_(mode == u"区別しない") {
    const QString stored = EscapeListItem(search);
    search_ = folded_ ? CompareFoldKey(stored) : stored;
  }
  bool operator()(const QString& cell) const { return exact_ ? cell == search_ : CellContains(cell, search_, folded_); }

 private:
  bool exact_, folded_;
  QString search_;
};

// The column argument of the search functions: a number read with ToNumber (3,
// ３ and 3列目 alike), rounded; empty reads as 0.
qint32 ColumnNumber(const QString& column) {
  qint32 n = 0;
  if (!ToInt32(ToNumber(column), n)) FailOverflow();
  return n;
}

QString PositionList(const QVector<qsizetype>& positions) {
  QString out;
  for (qsizetype p : positions) {
    if (!out.isEmpty()) out += u',';
    out += QString::number(p);
  }
  return out;
}

// 配列検索: table, search text, column or すべて, mode → the 1-based positions of the
// matches (rows for すべて and column N, places in the flat cell list for 0).
void FnTableFindRows(QString& result, QString& args) {
  QString table, search, column, mode;
  SplitArgs(args, true, {table, search, column, mode});
  BusyPointer busy;
  if (table.isEmpty()) return;
  const CellMatcher matches(search, mode);
  QVector<qsizetype> found;
  if (column == u"すべて") {
    QStringList rows = TableRows(table);
    const qsizetype last = rows.size() - 1;
    for (qsizetype r = 0; r <= last; ++r) {
      NormalizeSeparators(rows[r]);
      for (QStringView cell : QStringView(rows[r]).split(u','))
        if (matches(cell.toString())) {
          found.append(r + 1);
          break;
        }
      ReportProgress(r, last);
    }
    ReportProgressEnd(rows.size());
  } else {
    const QStringList cells = TableColumn(table, ColumnNumber(column));
    const qsizetype last = cells.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
      if (matches(EscapeListItem(cells[i]))) found.append(i + 1);
      ReportProgress(i, last);
    }
    ReportProgressEnd(cells.size());
  }
  result = PositionList(found);
}

// 列検索: table, search text, column (すべて, 0 or empty: any cell), mode → the
// matching rows, separators written as ",".
void FnTableFindLines(QString& result, QString& args) {
  QString table, search, column, mode;
  SplitArgs(args, true, {table, search, column, mode});
  BusyPointer busy;
  const CellMatcher matches(search, mode);
  const bool anyCell = column == u"すべて" || column.isEmpty();
  const qint32 n = anyCell ? 0 : ColumnNumber(column);
  QStringList rows = TableRows(table);
  QStringList taken;
  const qsizetype last = rows.size() - 1;
  for (qsizetype r = 0; r <= last; ++r) {
    QString& row = rows[r];
    NormalizeSeparators(row);
    const QList<QStringView> cells = QStringView(row).split(u',');
    bool hit = false;
    if (n == 0) {
      for (QStringView cell : cells)
        if ((hit = matches(cell.toString()))) break;
    } else {
      hit = matches(n > 0 && n <= cells.size() ? cells[n - 1].toString() : QString());
    }
    if (hit) taken.append(row);
    ReportProgress(r, last);
  }
  ReportProgressEnd(rows.size());
  result = taken.join(CRLF);
}

// 配列判別: table, condition (as written), column → the positions of the cells for
// which the condition holds with それ set to the cell.
void FnTableWhere(QString& result, QString& args) {
  QString table, condition, column;
  SplitArgs(args, false, {table, condition, column});
  table = EvalValue(table);
  column = EvalValue(column);
  if (table.isEmpty()) Fail(QStringLiteral("empty table"));
  // The cells are this call's own: the condition may assign to the variable the
  // table came from.
  const QStringList cells = TableColumnOrAll(table, column);
  QVector<qsizetype> found;
  const qsizetype last = cells.size() - 1;
  for (qsizetype i = 0; i <= last; ++i) {
    KIV().ResultValue = cells[i];
    QString test = condition;
    if (EvalConditionGroups(test, CmpEqual, 0)) found.append(i + 1);
    ReportProgress(i, last);
  }
  ReportProgressEnd(cells.size());
  result = PositionList(found);
}

// 配列取り出し: table, search text, column or すべて, option, mode → the cells that
// contain the text (or, with 一致しない…, that do not), as a list.
void FnTableFilter(QString& result, QString& args) {
  QString table, search, column, option, mode;
  SplitArgs(args, true, {table, search, column, option, mode});
  if (table.isEmpty()) Fail(QStringLiteral("empty table"));
  const bool folded = mode == u"区別しない";
  const bool keepMisses = option.left(5) == u"一致しない";
  const QString piece = folded ? CompareFoldKey(search) : search;
  QStringList taken;
  for (const QString& cell : TableColumnOrAll(table, column))
    if (CellContains(cell, piece, folded) != keepMisses) taken.append(cell);
  result = ArrayToList(taken);
}

// Inserts the value's cells as column n: cell r of the value goes to row r.
QString InsertColumn(QStringList rows, const QStringList& values, qint32 n) {
  while (rows.size() < values.size()) rows.append(QString());
  for (qsizetype r = 0; r < rows.size(); ++r) {
    QStringList cells = rows[r].split(u',');
    const QString value = r < values.size() ? values[r] : QString();
    if (cells.size() >= n) {
      cells.insert(n - 1, value);
    } else {
      while (cells.size() < n - 1) cells.append(QString());
      cells.append(value);
    }
    rows[r] = cells.join(u',');
  }
  return rows.join(CRLF);
}

// 配列挿入: table, position (N行目, N列目 or a column number), value → the table with
// the value inserted as row or column N.
void FnTableInsert(QString& result, QString& args) {
  QString table, position, value;
  SplitArgs(args, true, {table, position, value});
  NormalizeSeparators(value);
  QString numberText;
  const PositionKind kind = SplitPosition(position, numberText);
  const QString number = EvalValue(numberText);
  const qint32 n = IsNumeric(number) ? WholeNumber(number) : 1;
  if (n < 1) {
    if (kind == RowPosition) RaiseNoRow(n, position);
    else RaiseNoColumn(n, position);
    return;
  }
  NormalizeSeparators(table);
  QStringList rows = TableRows(table);
  if (kind != RowPosition) {
    result = InsertColumn(rows, value.split(u','), n);
    return;
  }
  if (n <= rows.size()) {
    rows[n - 1].prepend(value + CRLF);
  } else {
    while (rows.size() < n - 1) rows.append(QString());
    rows.append(value);
  }
  result = rows.join(CRLF);
}

// 配列交換: table, first position, second position → the table with two rows (N行目
// and M行目) or two columns (both N列目, or both plain numbers) swapped.
void FnTableSwap(QString& result, QString& args) {
  QString table, first, second;
  SplitArgs(args, true, {table, first, second});
  QString text;
  const PositionKind firstKind = SplitPosition(first, text);
  const qint32 a = WholeNumber(text);
  if (a < 1) {
    RaiseNoColumn(a, first);
    return;
  }
  const PositionKind secondKind = SplitPosition(second, text);
  const qint32 b = WholeNumber(text);
  if (firstKind != secondKind) {
    RaiseErrorText(QStringLiteral("異なる方向の要素を交換することはできません。"), 8, IconInformation);
    return;
  }
  if (b < 1) {
    RaiseNoColumn(b, second);
    return;
  }
  if (table.isEmpty()) Fail(QStringLiteral("empty table"));
  NormalizeSeparators(table);
  QStringList rows = TableRows(table);
  if (firstKind == RowPosition) {
    if (a > rows.size() || b > rows.size()) Fail(QStringLiteral("no such row"));
    rows.swapItemsAt(a - 1, b - 1);
  } else {
    for (QString& row : rows) {
      QStringList cells = row.split(u',');
      if (a > cells.size() || b > cells.size()) Fail(QStringLiteral("no such cell"));
      cells.swapItemsAt(a - 1, b - 1);
      row = cells.join(u',');
    }
  }
  result = rows.join(CRLF);
}

// 最小値 and 最大値: the running value starts at the first cell that is not empty
// (not at 0), so a column of negatives has its real maximum; empty cells are
// skipped and any other cell must be a number.
void ColumnExtreme(QString& result, QString& args, bool largest) {
  QString table;
  qint32 column = 0;
  SplitArgs(args, true, {table, column});
  if (table.isEmpty()) Fail(QStringLiteral("empty table"));
  bool started = false;
  double best = 0;
  for (const QString& cell : TableColumn(table, column)) {
    if (cell.isEmpty()) continue;
    double v = 0;
    if (!ParseNumeric(cell, v)) Fail(QStringLiteral("not a number"));
    if (!started || (largest ? v > best : v < best)) best = v;
    started = true;
  }
  if (started) result = NumberText(best);
}

void FnColumnMin(QString& result, QString& args) { ColumnExtreme(result, args, false); }
void FnColumnMax(QString& result, QString& args) { ColumnExtreme(result, args, true); }

}  // namespace

void RegisterTableSearchFunctions(NameTable& t) {
  RegisterFunction(t, FnTableFindRows, QStringLiteral("配列検索"), 2, QStringLiteral("から,を,列目"));
  RegisterFunction(t, FnTableFindLines, QStringLiteral("列検索"), 0);
  RegisterFunction(t, FnTableWhere, QStringLiteral("配列判別"), 2, QStringLiteral("を,で,列目"));
  RegisterFunction(t, FnTableFilter, QStringLiteral("配列取り出し"), 2, QStringLiteral("から,を,列目,もの"));
  RegisterFunction(t, FnTableInsert, QStringLiteral("配列挿入"), 3);
  RegisterFunction(t, FnTableSwap, QStringLiteral("配列交換"), 3);
  RegisterFunction(t, FnColumnMin, QStringLiteral("最小値"), 1, QStringLiteral("列目"));
  RegisterFunction(t, FnColumnMax, QStringLiteral("最大値"), 1, QStringLiteral("列目"));
}

}  // namespace kiv
