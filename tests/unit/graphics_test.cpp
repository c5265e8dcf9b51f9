// The graphic rows of the command table, the raster operations of 画像コピー,
// the flood fill of 塗れ and a few of our own effect numbers.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QImage>

#include "engine/engine.h"
#include "media/drawing.h"
#include "media/effects.h"
#include "media/imagecopy.h"
#include "media/mediastate.h"
#include "media/turtle.h"
#include "media/turtlestate.h"

using namespace kiv;

// Checks the command table's graphic entries and runs the drawing routines on tiny in-memory
// images whose result can be worked out by hand. Each image test fills a picture, calls one
// operation and reads single pixels, both inside the affected area and outside it. The turtle test
// works on the one shared Turtle() state instead, so it sets the heading before each turn and
// leaves it at 90.
TEST(GraphicTable, SeventyTwoNamesAfterTheOthersWithTheirCounts) {
  const NameTable& t = KIV().CommandTable;
  // With fewer entries the start index below would be negative, so the test stops here.
  ASSERT_GE(t.size(), 72);
  const int first = t.size() - 72;
  EXPECT_EQ(t.at(first).Name, QStringLiteral("進ま"));
  EXPECT_EQ(t.at(t.size() - 1).Name, QStringLiteral("さげる"));
  struct Row {
    const char* name;
    int flags;
  };
  const Row rows[] = {{"円", 2},   {"四角形", 2}, {"えん", 2},     {"しかっけい", 2}, {"線", 1},     {"せん", 1},
                      {"進む", 1}, {"書け", 1},   {"上げ", 1},     {"下げ", 1},       {"透過処理", 1}, {"グラデーション", 1},
                      {"右へ", 0}, {"枝", 0},     {"すす", 0},     {"かけ", 0},       {"点", 0},     {"画像コピー", 2}};
  for (const Row& r : rows) {
    const xxCmdData* e = t.Find(QString::fromUtf8(r.name));
    ASSERT_NE(e, nullptr) << r.name;
    EXPECT_EQ(e->Flags, r.flags) << r.name;
  }
  EXPECT_EQ(t.Find(QStringLiteral("えん"))->Joshi(), t.Find(QStringLiteral("円"))->Joshi());
}

TEST(RasterOperations, OperationTextAndTheThirdByteTruthTable) {
  // An empty text selects the plain copy. 13369376 is the same number in decimal, and text that is
  // no number gives 0.
  EXPECT_EQ(RasterOperationOf(QString()), 0xCC0020u);
  EXPECT_EQ(RasterOperationOf(QStringLiteral("&H330008")), 0x330008u);
  EXPECT_EQ(RasterOperationOf(QStringLiteral("13369376")), 0xCC0020u);
  EXPECT_EQ(RasterOperationOf(QStringLiteral("四角")), 0u);
  struct Case {
    quint32 op;
    QRgb expected;  // source 0x00FF00 over destination 0x0000FF, the pattern white
  } cases[] = {{0xCC0020, 0x00FF00}, {0x330008, 0xFF00FF}, {0x660046, 0x00FFFF}, {0x8800C6, 0x000000},
               {0xEE0086, 0x00FFFF}, {0x000042, 0x000000}, {0xFF0062, 0xFFFFFF}, {0x550009, 0xFFFF00}};
  // The third byte is indexed by pattern, source and destination bits, worth 4, 2 and 1. For
  // 660046 the byte is 66: green has index 6 and blue index 5, both set, while red has index 4,
  // which is clear. The result is 00FFFF.
  for (const Case& c : cases) {
    QImage src(2, 2, QImage::Format_RGB32), dst(2, 2, QImage::Format_RGB32);
    src.fill(QColor(0, 255, 0));
    dst.fill(QColor(0, 0, 255));
    RasterBlit(dst, QRect(0, 0, 2, 2), src, QRect(0, 0, 2, 2), c.op);
    EXPECT_EQ(dst.pixel(1, 1) & 0xFFFFFF, c.expected) << std::hex << c.op;
  }
}

TEST(RasterOperations, ADifferentSizeStretchesNearestAndStaysInsideTheTarget) {
  QImage src(2, 1, QImage::Format_RGB32), dst(3, 3, QImage::Format_RGB32);
  src.setPixel(0, 0, qRgb(255, 0, 0));
  src.setPixel(1, 0, qRgb(0, 0, 255));
  dst.fill(Qt::white);
  // Each source pixel covers two of the four target columns. Columns 1 and 2 are red; the blue
  // ones, 3 and 4, fall outside the picture and must be cut off.
  RasterBlit(dst, QRect(1, 1, 4, 2), src, QRect(0, 0, 2, 1), 0xCC0020);
  EXPECT_EQ(dst.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(dst.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(dst.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(FloodFill, FillsTheConnectedAreaOnlyAndIgnoresASeedOutside) {
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int i = 0; i < 10; ++i) img.setPixel(5, i, qRgb(0, 0, 0));  // a wall
  FloodFill(img, 2, 2, QBrush(Qt::yellow));
  EXPECT_EQ(img.pixel(0, 9), QColor(Qt::yellow).rgb());
  EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(6, 0), qRgb(255, 255, 255));
  FloodFill(img, -1, 40, QBrush(Qt::red));
  EXPECT_EQ(img.pixel(9, 9), qRgb(255, 255, 255));
}

TEST(EffectEngine, OurNumbers) {
  QImage img(3, 3, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 0));
  EffectEngine::Grey(img, QRect(0, 0, 1, 1));
  // The weighted grey of pure red is 0.299 times 255, about 76.
  EXPECT_EQ(img.pixel(0, 0), qRgb(76, 76, 76));
  EXPECT_EQ(img.pixel(1, 0), qRgb(255, 0, 0));
  img.fill(QColor(200, 100, 28));
  // The empty rectangle means the whole picture. 200 becomes 236, 100 becomes 86, and 28 would
  // become -22 and is held at 0.
  EffectEngine::Contrast(img, 50, QRect());
  EXPECT_EQ(img.pixel(2, 2), qRgb(236, 86, 0));  // (c − 128)·1.5 + 128
  QImage row(3, 1, QImage::Format_RGB32);
  row.setPixel(0, 0, qRgb(255, 0, 0));
  row.setPixel(1, 0, qRgb(0, 255, 0));
  row.setPixel(2, 0, qRgb(0, 0, 255));
  EffectEngine::Rotate(row, 180, Qt::white);
  EXPECT_EQ(row.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(row.pixel(2, 0), qRgb(255, 0, 0));
}

TEST(Turtle, FramesOfHeadingsAndTheNegativeHeadingRule) {
  const std::pair<double, int> frames[] = {{90, 0}, {0, 6}, {180, 18}, {270, 12}, {360, 6},
                                           {450, 0}, {105, 23}, {100, 0}, {-30, 8}};
  // There are 24 frames of 15 degrees, counted down from heading 90: 105 gives -1, which wraps to
  // 23. The part of a step is dropped towards zero, so 100 still shows frame 0.
  for (const auto& [heading, frame] : frames) EXPECT_EQ(TurtleFrameIndex(heading), frame) << heading;
  const std::pair<float, float> turns[] = {{-0.3f, 360}, {-90, 270}, {-450, 270}, {-360, 360}, {370.5f, 370.5f}};
  for (const auto& [by, heading] : turns) {
    // Turns add up on the shared heading, so each case starts from zero. A negative sum is brought
    // into the range up to 360, while 370.5 stays as it is.
    Turtle().Heading = 0;
    TurtleTurn(by);
    EXPECT_FLOAT_EQ(float(Turtle().Heading), heading) << by;
  }
  Turtle().Heading = 90;
}
