// The grid (表): its store's limits and sort kinds, the rows 追加 writes from
// the current cell, and a grid printed into a PDF read back with poppler.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "test_app.h"

#include "commands/printing.h"
#include "engine/core.h"
#include "objects/gridadder.h"
#include "objects/itemadders.h"
#include "window/gridobject.h"

namespace {

using kiv::GridModel;

int FailureOf(const std::function<void()>& step, QString* text = nullptr) {
  try {
    step();
  } catch (const kiv::EngineFailure& f) {
    if (text) *text = f.what_text;
    return f.number;
  }
  return -1;
}

// A grid of the given shape whose column 1 holds the texts from row 1 down.
void FillColumn(GridModel& g, const QStringList& texts) {
  g.SetRows(int(texts.size()) + 1);
  g.SetCols(3);
  for (int i = 0; i < texts.size(); ++i) {
    g.SetText(i + 1, 1, texts[i]);
    g.SetText(i + 1, 2, QString::number(i));
  }
}

QStringList Column(const GridModel& g, int c) {
  QStringList out;
  for (int r = 1; r < g.Rows(); ++r) out << g.Text(r, c);
  return out;
}

TEST(GridModel, RefusesCellsOutsideAndShapesItCannotTake) {
  GridModel g;
  QString why;
  EXPECT_EQ(FailureOf([&] { g.SetCol(2); }, &why), kiv::GridBadCol);
  EXPECT_EQ(why, QStringLiteral("列の番号が表の範囲を超えています。"));
  EXPECT_EQ(FailureOf([&] { g.Text(2, 0); }), kiv::GridBadRow);
  EXPECT_EQ(FailureOf([&] { g.SetRows(0); }), kiv::GridBadSize) << "the fixed row stays";
  EXPECT_EQ(FailureOf([&] { g.SetRows(1000001); }), kiv::GridBadSize) << "a million cells at most";
  EXPECT_EQ(FailureOf([&] { g.SetColWidth(0, -2); }), kiv::GridBadWidth);
  EXPECT_EQ(FailureOf([&] { g.Sort(9); }), kiv::GridBadSort);
  EXPECT_EQ(g.Rows(), 2);
  // shrinking drops the cells and pulls the current cell inside
  g.SetRows(5);
  g.SetRow(4);
  g.SetText(4, 1, QStringLiteral("x"));
  g.SetRows(3);
  EXPECT_EQ(g.Row(), 2);
  g.SetRows(5);
  EXPECT_EQ(g.Text(4, 1), QString());
  // −1 gives every column the width; a width of −1 is the default one
  g.SetColWidth(-1, 450);
  EXPECT_EQ(g.ColWidth(0), 450);
  EXPECT_EQ(g.ColWidth(1), 450);
  g.SetColWidth(1, -1);
  EXPECT_EQ(g.ColWidth(1), kiv::kGridDefaultColWidth);
}

TEST(GridModel, SortKindsOrderTheRowsWhole) {
  const QStringList data = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("a"), QStringLiteral("B")};
  struct Case {
    int kind;
    const char* order;
  } cases[] = {
      {1, "9,10,a,B"}, {2, "B,a,10,9"},  // numbers first, as numbers; texts ignoring case
      {3, "a,B,9,10"}, {4, "10,9,a,B"},  // texts count as 0 and keep their order
      {5, "10,9,a,B"}, {6, "B,a,9,10"},  // by code unit, ignoring case
      {7, "10,9,B,a"}, {8, "a,B,9,10"},  // by code unit
  };
  for (const Case& c : cases) {
    GridModel g;
    FillColumn(g, data);
    g.SetRow(1);
    g.SetCol(1);
    g.Sort(c.kind);
    EXPECT_EQ(Column(g, 1).join(u','), QLatin1String(c.order)) << "kind " << c.kind;
    // the other cells of a row move with it
    for (int r = 1; r < g.Rows(); ++r) EXPECT_EQ(g.Text(r, 2), QString::number(data.indexOf(g.Text(r, 1))));
  }
  // Row … RowSel alone, keyed by Col … ColSel from the left
  GridModel g;
  FillColumn(g, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("a")});
  g.SetText(2, 2, QStringLiteral("9"));
  g.SetText(3, 2, QStringLiteral("1"));
  g.SetRow(2);
  g.SetRowSel(4);
  g.SetCol(1);
  g.SetColSel(2);
  g.Sort(1);
  EXPECT_EQ(Column(g, 1).join(u','), QStringLiteral("c,a,b,b"));
  EXPECT_EQ(Column(g, 2).join(u','), QStringLiteral("0,3,1,9"));
}

class GridAdding : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    grid = new kiv::KivGrid(nullptr);
    obj = new kiv::KivGridObject(grid, QStringLiteral("Grid1"), 1, nullptr);
  }
  void TearDown() override { delete grid; }
  GridModel& Cells() { return obj->Cells(); }
  void Add(const QString& item, bool many) {
    const kiv::ItemAdderRow* row = kiv::ItemAdderOf(obj);
    ASSERT_NE(row, nullptr);
    kiv::ItemAddition a;
    a.item = item;
    (many ? row->addMany : row->addOne)(obj, a);
  }
  QString Table() const {
    QStringList rows;
    for (int r = 0; r < obj->Rows(); ++r) {
      QStringList row;
      for (int c = 0; c < obj->Cols(); ++c) row << obj->TextMatrix(r, c);
      rows << row.join(u',');
    }
    return rows.join(u'/');
  }
  kiv::KivGrid* grid = nullptr;
  kiv::KivGridObject* obj = nullptr;
};

TEST_F(GridAdding, OneRowAppendsOnTheLastRowAndGrowsTheColumns) {
  Cells().SetRows(3);
  Cells().SetRow(2);
  Cells().SetCol(1);
  Add(QStringLiteral("a,b,c"), false);
  EXPECT_EQ(obj->Rows(), 4);
  EXPECT_EQ(obj->Cols(), 4);
  EXPECT_EQ(Table(), QStringLiteral(",,,/,,,/,a,b,c/,,,"));
  EXPECT_EQ(obj->Row(), 3);
  EXPECT_EQ(obj->Col(), 1);
  // not on the last row: the current row is written, no row is added, and the last row becomes current
  Cells().SetRow(1);
  Add(QStringLiteral("p{**}q"), false);
  EXPECT_EQ(obj->Rows(), 4);
  EXPECT_EQ(obj->TextMatrix(1, 1), QStringLiteral("p,q"));
  EXPECT_EQ(obj->Row(), 3);
}

TEST_F(GridAdding, ManyRowsGrowTheGridAndEndWhereTheWritingEnded) {
  Add(QStringLiteral("a,b\r\nc"), true);
  EXPECT_EQ(obj->Rows(), 3);
  EXPECT_EQ(obj->Cols(), 3);
  EXPECT_EQ(Table(), QStringLiteral(",,/,a,b/,c,"));
  EXPECT_EQ(obj->Row(), 2);
  EXPECT_EQ(obj->Col(), 2);
  // from a later cell: rows are added for the lines, none is lost
  Cells().SetRow(2);
  Cells().SetCol(2);
  Add(QStringLiteral("x\r\ny\r\nz"), true);
  EXPECT_EQ(obj->Rows(), 5);
  EXPECT_EQ(obj->TextMatrix(2, 2), QStringLiteral("x"));
  EXPECT_EQ(obj->TextMatrix(4, 2), QStringLiteral("z"));
  EXPECT_EQ(obj->TextMatrix(2, 1), QStringLiteral("c"));
}

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The word's box in millimetres from pdftotext -bbox: xMin, yMin, xMax, yMax.
QList<double> WordBox(const QString& html, const QString& word) {
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(5) != word) continue;
    QList<double> box;
    for (int i = 1; i <= 4; ++i) box << m.captured(i).toDouble() * 25.4 / 72;
    return box;
  }
  return {};
}

TEST_F(GridAdding, PrintsTheDataCellsWithNumbersRightAligned) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  QTemporaryDir dir;
  qputenv("KIVARO_PRINT_DIR", dir.path().toUtf8());
  Cells().SetRows(3);
  Cells().SetCols(3);
  const char* texts[3][3] = {{"corner", "top1", "top2"}, {"side1", "123", "ab"}, {"side2", "cd", "ef"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Cells().SetText(r, c, QString::fromUtf8(texts[r][c]));
  Cells().SetRowHeight(1, 900);  // 16 mm
  Cells().SetRow(2);
  Cells().SetCol(2);
  obj->SetCellAlignment(9);  // 標準 prints at the top left
  kiv::PrintGrid(obj, 10, 10, 0);
  qunsetenv("KIVARO_PRINT_DIR");
  const QString pdf = dir.filePath(QStringLiteral("print-1.pdf"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  for (const char* fixed : {"corner", "top1", "top2", "side1", "side2"})
    EXPECT_TRUE(WordBox(html, QLatin1String(fixed)).isEmpty()) << fixed;
  // columns of 960 twips are 17 mm from the left margin: 10–27, 27–44 on the
  // printable area, whose edge the left-aligned 「cd」 of column 1 shows
  const QList<double> number = WordBox(html, QStringLiteral("123"));
  const QList<double> text = WordBox(html, QStringLiteral("ab"));
  const QList<double> left = WordBox(html, QStringLiteral("cd"));
  const QList<double> general = WordBox(html, QStringLiteral("ef"));
  ASSERT_EQ(number.size(), 4);
  ASSERT_EQ(text.size(), 4);
  ASSERT_EQ(left.size(), 4);
  ASSERT_EQ(general.size(), 4);
  const double edge = left[0] - 10;
  EXPECT_GT(number[0] - edge, 15.0) << "a number with alignment 0 is right-aligned";
  EXPECT_NEAR(number[2] - edge, 26.4, 1.2);
  EXPECT_NEAR(text[0] - edge, 27.0, 0.5) << "a text with alignment 0 is at the left";
  EXPECT_NEAR(general[0] - edge, 27.0, 0.5);
  // alignment 7 centres down: the number lies lower than the top-aligned text of its row
  EXPECT_GT(number[1], text[1] + 0.5);
  EXPECT_EQ(obj->Row(), 2) << "the current cell walked every cell";
  EXPECT_EQ(obj->Col(), 2);
}

TEST_F(GridAdding, RowsThatDoNotFitStartTheNextPageAndTheFirstPageIsNeverBlank) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  QTemporaryDir dir;
  qputenv("KIVARO_PRINT_DIR", dir.path().toUtf8());
  // rows of 5 mm from 10 mm down: a page holds some fifty of them
  Cells().SetRows(61);
  for (int r = 1; r <= 60; ++r) Cells().SetText(r, 1, QStringLiteral("row%1").arg(r));
  kiv::PrintGrid(obj, 10, 10, 0);
  qunsetenv("KIVARO_PRINT_DIR");
  const QString pdf = dir.filePath(QStringLiteral("print-1.pdf"));
  int pages = -1;
  for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) pages = line.mid(6).trimmed().toInt();
  EXPECT_EQ(pages, 2);
  const QString first = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("1"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(first.contains(QStringLiteral("row1\n")));
  EXPECT_FALSE(first.contains(QStringLiteral("row60")));
}

}  // namespace
