// 並び替え: the items of a list, or the rows of a table by one column, sorted
// in place in the order its へ word names.
#include <algorithm>
#include <random>

#include "commands/datacmds.h"
#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "functions/datetime.h"
#include "platform/reading.h"

namespace kiv {

namespace {

// UTF-16 order with the surrogates moved above the rest of the plane: the
// order of the code points.
int CodePointCompare(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x == y) continue;
    auto rank = [](char16_t c) { return c >= 0xD800 ? (c >= 0xE000 ? c - 0x800 : c + 0x2000) : int(c); };
    return rank(x) < rank(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// What is sorted: the elements as they are written back, and their keys.
struct SortJob {
  QString name;
  bool tableMode = false;
  int column = 0;  // the column index, from 0
  QStringList elements;
  QStringList keys;
  QVector<int> permutation;
};

// The variable named by the を text, or for 「Ａの2列目」 the variable before
// 「の」 with its column.
QString SortedValue(const QString& wo, SortJob& job, double& columnNumber) {
  bool notFound = false;
  QString value = GetVariable(wo, notFound);
  job.name = wo;
  columnNumber = 1;
  if (!notFound) return value;
  const qsizetype no = wo.indexOf(u'の');
  job.name.clear();
  if (no < 0) return QString();
  columnNumber = EvalNumber(wo.mid(no + 1).chopped(std::min<qsizetype>(2, wo.size() - no - 1)));
  qint32 index = 0;
  if (!ToInt32(columnNumber - 1, index)) FailOverflow();
  job.column = index;
  job.name = wo.left(no);
  notFound = false;
  return GetVariable(job.name, notFound);
}

// The elements and keys; false when a row lacks the column or nothing is there.
bool TakeApart(QString value, SortJob& job) {
  if (value.endsWith(QStringLiteral("\r\n"))) value.chop(2);
  job.tableMode = value.contains(QStringLiteral("\r\n")) || job.column != 0;
  if (!job.tableMode) {
    job.elements = ListToArray(value);
    job.keys = job.elements;
  } else if (!value.isEmpty()) {
    job.elements = value.split(QStringLiteral("\r\n"));
    for (QString& row : job.elements) {
      if (row.isEmpty()) {
        job.keys.append(QString());
        continue;
      }
      const QStringList cells = ListToArray(row);
      if (job.column < 0 || job.column >= cells.size()) return false;
      job.keys.append(cells.at(job.column));
    }
  }
  job.permutation.resize(job.elements.size());
  for (int i = 0; i < job.permutation.size(); ++i) job.permutation[i] = i;
  return !job.elements.isEmpty();
}

// A key that cannot be converted gives no value.
bool KeyValue(const QString& key, bool asDate, double& out) {
  if (!asDate) return ParseNumeric(key, out);
  DateTime dt;
  if (!ParseDateTime(key, dt)) return false;
  out = double(dt.TotalSeconds());
  return true;
}

// Among equal keys the first is taken, and the exchange moves the element
// that stood at i: equal keys do not keep their first order.
void SelectionSort(SortJob& job, bool asDate, bool descending) {
  const int last = int(job.permutation.size()) - 1;
  double candidateValue = 0;
  for (int i = 0; i <= last; ++i) {
    int candidate = i;
    double v = 0;
    if (KeyValue(job.keys.at(job.permutation[i]), asDate, v)) candidateValue = v;
    for (int a = i + 1; a <= last; ++a) {
      if (!KeyValue(job.keys.at(job.permutation[a]), asDate, v)) {
        candidate = a;
        continue;
      }
      if (descending ? v > candidateValue : v < candidateValue) {
        candidateValue = v;
        candidate = a;
      }
    }
    std::swap(job.permutation[i], job.permutation[candidate]);
  }
}

void Shuffle(SortJob& job) {
  std::mt19937& random = KIV().Random;
  for (int i = int(job.permutation.size()) - 1; i >= 1; --i) {
    std::uniform_int_distribution<int> pick(0, i);
    std::swap(job.permutation[i], job.permutation[pick(random)]);
  }
}

void SortByText(SortJob& job, const QStringList& keys) {
  QStringList sorted = keys;
  ShellSortText(int(sorted.size()) - 1, sorted, job.permutation);
}

// false when no reading can be had
bool SortByReading(SortJob& job) {
  if (!ReadingServiceAvailable()) return false;
  QStringList readings;
  readings.reserve(job.keys.size());
  for (const QString& key : job.keys) {
    QString reading;
    if (!ReadingOf(key, reading)) reading.clear();
    readings.append(reading);
  }
  SortByText(job, readings);
  return true;
}

QString Rejoined(SortJob& job) {
  QStringList result;
  result.reserve(job.permutation.size());
  for (int p : job.permutation) result.append(job.elements.at(p));
  if (job.tableMode) return result.join(QStringLiteral("\r\n"));
  // ListToArray unescaped the items; ArrayToList escapes them again
  return ArrayToList(result);
}

}  // namespace

void ShellSortText(int last, QStringList& keys, QVector<int>& permutation) {
  QStringList folded;
  folded.reserve(last + 1);
  for (int i = 0; i <= last; ++i) folded.append(CompareFoldKey(keys.at(i)));
  int h = 1;
  while (h <= last) h = 3 * h + 1;
  do {
    h /= 3;
    for (int k = h; k <= last; ++k) {
      const QString v = keys.at(k), fv = folded.at(k);
      const int p = permutation[k];
      int j = k;
      while (j >= h && CodePointCompare(folded.at(j - h), fv) > 0) {
        keys[j] = keys.at(j - h);
        folded[j] = folded.at(j - h);
        permutation[j] = permutation[j - h];
        j -= h;
      }
      keys[j] = v;
      folded[j] = fv;
      permutation[j] = p;
    }
  } while (h > 1);
}

void CmdSort(StatementRecord& rec) {
  SortJob job;
  double columnNumber = 1;
  const QString value = SortedValue(rec.WoArg, job, columnNumber);
  if (!TakeApart(value, job)) {
    RaiseError(10, IconInformation, NumberText(columnNumber));
    return;
  }
  const QString order = EvalValue(rec.HeArg);
  if (order == u"ランダム" || order == u"適当") Shuffle(job);
  else if (order == u"日付順") SelectionSort(job, true, false);
  else if (order == u"小さい順") SelectionSort(job, false, false);
  else if (order == u"大きい順") SelectionSort(job, false, true);
  else if (order == u"逆" || order == u"降順") std::reverse(job.permutation.begin(), job.permutation.end());
  else if (order == u"漢字順") {
    if (!SortByReading(job)) {
      RaiseError(27, IconStop, QString());
      return;
    }
  } else SortByText(job, job.keys);
  SetVariable(job.name, Rejoined(job));
}

}  // namespace kiv
