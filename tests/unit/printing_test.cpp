// Documents on the PDF printer, read back with poppler's tools: pages break
// where the text reaches the bottom margin, 次ページ fills pages of one open
// document, and an abandoned document leaves no file.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "test_app.h"

#include "commands/printing.h"
#include "objects/printservice.h"

namespace {

// Waits at most 20 seconds and returns standard output only. A tool that fails to start gives an
// empty string, which the callers' checks then reject.
QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the number after the six characters of "Pages:", so "Pages:   2" gives 2. The -1 for a
// missing line cannot be confused with a page count.
int Pages(const QString& pdf) {
  for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

class PdfPrinting : public ::testing::Test {
 protected:
  // A skip here still runs TearDown, which is harmless because unsetting a variable that was not
  // set does nothing.
  void SetUp() override {
    EnsureApplication();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    qputenv("KIVARO_PRINT_DIR", dir.path().toUtf8());
  }
  void TearDown() override { qunsetenv("KIVARO_PRINT_DIR"); }
  // Hidden files are listed too, so a temporary file left beside the PDF would break the exact
  // comparisons.
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir;
};

TEST_F(PdfPrinting, LongTextBreaksIntoPagesAndKeepsEveryLine) {
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QStringLiteral("line%1").arg(i);
  kiv::PrintText(lines.join(QStringLiteral("\r\n")), 10, 10, 10);
  ASSERT_EQ(Files(), QStringList{QStringLiteral("print-1.pdf")});
  const QString pdf = dir.filePath(QStringLiteral("print-1.pdf"));
  EXPECT_GT(Pages(pdf), 2);
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // The newline matters: "line1" alone would also be found in line10 or line100, even if the first
  // line were lost.
  EXPECT_TRUE(text.contains(QStringLiteral("line1\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("line200")));
  // a lone LF does not split a line
  kiv::PrintText(QStringLiteral("a\nb"), 10, 10, 10);
  EXPECT_EQ(Pages(dir.filePath(QStringLiteral("print-2.pdf"))), 1);
}

TEST_F(PdfPrinting, NextPageFillsOneDocumentWithoutABlankFirstPage) {
  kiv::PrintService& s = kiv::PrintService::Instance();
  // No page is open yet, so this call must not leave a blank sheet: two NewPage calls give page 2,
  // not 3.
  s.NewPage();
  s.WriteLine(QStringLiteral("いち"));
  s.NewPage();
  s.WriteLine(QStringLiteral("に"));
  EXPECT_EQ(s.Page, 2);
  s.WriteLine(QStringLiteral("さん"));
  // The document has to be ended before the PDF tools can read it; until then further lines go
  // into the same one.
  s.EndDocument();
  ASSERT_EQ(Files(), QStringList{QStringLiteral("print-1.pdf")});
  const QString pdf = dir.filePath(QStringLiteral("print-1.pdf"));
  EXPECT_EQ(Pages(pdf), 2);
  // pdftotext ends each page with a form feed, so the split gives one entry per page. value()
  // returns an empty string for a missing page instead of reading out of range.
  const QStringList pages = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(u'\f');
  EXPECT_TRUE(pages.value(0).contains(QStringLiteral("いち")));
  EXPECT_TRUE(pages.value(1).contains(QStringLiteral("に")) && pages.value(1).contains(QStringLiteral("さん")));
}

TEST_F(PdfPrinting, AbandonedDocumentLeavesNothingAndNumbersNeverRepeat) {
  kiv::PrintService& s = kiv::PrintService::Instance();
  // Writing without NewPage opens a document by itself, so there is something to abandon.
  s.WriteLine(QStringLiteral("x"));
  s.AbandonDocument();
  EXPECT_TRUE(Files().isEmpty());
  // a file a person made under the next number is kept
  QFile mine(dir.filePath(QStringLiteral("print-1.pdf")));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  // Closed here so that "mine" is on disk before the next document looks for a free name, and so
  // that the object can be reopened for reading.
  mine.close();
  s.WriteLine(QStringLiteral("y"));
  s.EndDocument();
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("print-1.pdf"), QStringLiteral("print-2.pdf")}));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("mine"));
}

}  // namespace
