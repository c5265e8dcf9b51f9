// The draw modes as raster operations on a picture, and the coordinate units.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QImage>
#include <QPainter>

#include "window/controls.h"
#include "window/drawattrs.h"
#include "window/scale.h"
#include "window/widgets.h"

using namespace kiv;

namespace {

// One pixel of screen colour `screen` after a pen of colour `pen` is drawn on it in `mode`.
QRgb DrawnPixel(int mode, QRgb screen, QRgb pen) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(screen);
  QPainter p(&image);
  p.setCompositionMode(CompositionOfDrawMode(mode));
  p.fillRect(0, 0, 1, 1, QColor(pen));
  p.end();
  return image.pixel(0, 0) & 0xFFFFFF;
}

}  // namespace

TEST(DrawModes, EachModeMixesPenAndScreenAsItsNumberSays) {
  const QRgb screen = 0x00F0F0, pen = 0x0F00FF;
  struct Case {
    int mode;
    QRgb want;
  } cases[] = {
      {1, 0x000000},                      // black
      {2, ~(pen | screen) & 0xFFFFFF},    // not merge pen
      {3, ~pen & screen & 0xFFFFFF},      // mask not pen
      {4, ~pen & 0xFFFFFF},               // not copy pen
      {5, pen & ~screen & 0xFFFFFF},      // mask pen not
      {6, ~screen & 0xFFFFFF},            // not
      {7, pen ^ screen},                  // xor pen
      {8, ~(pen & screen) & 0xFFFFFF},    // not mask pen
      {9, pen & screen},                  // mask pen
      {10, ~(pen ^ screen) & 0xFFFFFF},   // not xor pen
      {11, screen},                       // nothing drawn
      {12, (~pen | screen) & 0xFFFFFF},   // merge not pen
      {13, pen},                          // copy pen
      {14, (pen | ~screen) & 0xFFFFFF},   // merge pen not
      {15, pen | screen},                 // merge pen
      {16, 0xFFFFFF},                     // white
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnPixel(c.mode, screen, pen), c.want) << "mode " << c.mode;
  EXPECT_EQ(DrawnPixel(7, DrawnPixel(7, screen, pen), pen), screen) << "xor twice gives the screen back";
}

TEST(DrawModes, StylesAndPatterns) {
  EXPECT_EQ(PenStyleOf(2), Qt::DotLine);
  EXPECT_EQ(PenStyleOf(5), Qt::NoPen);
  EXPECT_EQ(PenStyleOf(6), Qt::SolidLine);
  EXPECT_EQ(BrushStyleOf(1), Qt::NoBrush);
  EXPECT_EQ(BrushStyleOf(4), Qt::BDiagPattern) << "rising to the right";
  EXPECT_EQ(BrushStyleOf(7), Qt::DiagCrossPattern);
}

TEST(CoordinateUnits, NinetySixPixelsToTheInch) {
  EXPECT_DOUBLE_EQ(UnitsToPixels(72, ScalePoints), 96);
  EXPECT_DOUBLE_EQ(UnitsToPixels(2.54, ScaleCentimetres), 96);
  EXPECT_DOUBLE_EQ(UnitsToPixels(25.4, ScaleMillimetres), 96);
  EXPECT_DOUBLE_EQ(PixelsToUnits(96, ScaleMillimetres), 25.4);
  EXPECT_DOUBLE_EQ(UnitsToPixels(17, ScalePixels), 17);
  EXPECT_DOUBLE_EQ(UnitsToPixels(17, 4), 17) << "a unit none of the four is pixels";
}

TEST(PictureBox, ANewBackgroundClearsThePictureToIt) {
  EnsureApplication();
  QWidget parent;
  auto* box = new KivPictureBox(&parent);
  box->resize(10, 10);
  parent.show();
  KivPictureObject facade(box, QStringLiteral("Picture1"), 1, nullptr);
  box->Surface().setPixel(2, 2, qRgb(1, 2, 3));
  facade.SetBackColor(0xFF0000);  // blue: red in the low byte
  EXPECT_EQ(box->Surface().pixel(2, 2) & 0xFFFFFF, 0x0000FFu);
  box->Surface().setPixel(2, 2, qRgb(1, 2, 3));
  facade.SetBackColor(0xFF0000);
  EXPECT_EQ(box->Surface().pixel(2, 2) & 0xFFFFFF, 0x010203u) << "the same colour again keeps the drawing";
  box->resize(20, 20);
  EXPECT_EQ(box->Surface().pixel(15, 15) & 0xFFFFFF, 0x0000FFu) << "grown in the background colour";
}
