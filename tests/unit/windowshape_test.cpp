// The outline of a window's picture and the filling of lists.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>

#include "settings/listfill.h"
#include "window/canvas.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/shape.h"

using namespace kiv;

TEST(WindowShape, PixelsOfTheTopLeftColourAreCutAway) {
  QImage disc(40, 40, QImage::Format_RGB32);
  disc.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read. Antialiasing is off by default, so each pixel is plain red or plain white, with no
    // blended edge colours to blur the comparison.
    QPainter p(&disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.drawEllipse(QRect(0, 0, 40, 40));
  }
  const QRegion r = ShapeOfPicture(disc);
  EXPECT_TRUE(r.contains(QPoint(20, 20)));
  EXPECT_FALSE(r.contains(QPoint(1, 1)));
  // Pixel (38, 38) lies about 26 from the centre, beyond the radius of 20, so it is still white.
  // Pixel (39, 20) is about 19.5 away, so it is red and sits in the last column.
  EXPECT_FALSE(r.contains(QPoint(38, 38)));
  EXPECT_TRUE(r.contains(QPoint(39, 20))) << "a run that ends in opaque pixels reaches the right edge";

  // a red top-left pixel makes every red pixel transparent, wherever it lies
  QImage dots(4, 2, QImage::Format_RGB32);
  dots.fill(Qt::blue);
  dots.setPixel(0, 0, qRgb(255, 0, 0));
  dots.setPixel(2, 1, qRgb(255, 0, 0));
  const QRegion d = ShapeOfPicture(dots);
  // Row 1 is blue, blue, red, blue: the region needs a hole at x = 2 and a new run at x = 3. The
  // red pixel does not touch the corner, so a flood fill from there would miss it.
  EXPECT_FALSE(d.contains(QPoint(2, 1)));
  EXPECT_TRUE(d.contains(QPoint(3, 1)));
  EXPECT_TRUE(d.contains(QPoint(1, 0)));

  QImage plain(8, 8, QImage::Format_RGB32);
  plain.fill(Qt::green);
  EXPECT_TRUE(ShapeOfPicture(plain).isEmpty());
}

TEST(WindowShape, AWindowOfOneColourKeepsNothing) {
  EnsureApplication();
  KivWindow w;
  w.Canvas()->Surface().fill(Qt::white);
  ASSERT_TRUE(SetWindowShape(&w));
  EXPECT_FALSE(w.mask().isEmpty()) << "an empty mask would show the whole window";
  // Qt takes an empty mask as no mask at all, so a window with nothing to show needs a region that
  // is not empty but lies wholly outside its rectangle.
  EXPECT_TRUE(w.mask().intersected(w.rect()).isEmpty());
  w.Canvas()->Surface().setPixel(5, 5, qRgb(0, 0, 0));
  ASSERT_TRUE(SetWindowShape(&w));
  // The mask is in window coordinates, hence the canvas position added to the picture's pixel.
  EXPECT_TRUE(w.mask().contains(w.Canvas()->pos() + QPoint(5, 5)));
}

// The window's back colour is part of its picture: with a red back colour,
// a red box drawn on it is cut away with the background, a blue one stays.
TEST(WindowShape, TheBackColourIsThePictureUnderTheDrawing) {
  EnsureApplication();
  KivWindow w;
  // The low byte is red here, the reverse of qRgb's order, so 0x0000FF matches Qt::red.
  w.Facade()->setProperty("BackColor", qint32(0x0000FF));
  {
    QPainter p(&w.Canvas()->Surface());
    p.fillRect(QRect(10, 10, 30, 30), Qt::blue);
    p.fillRect(QRect(60, 10, 30, 30), Qt::red);
  }
  ASSERT_TRUE(SetWindowShape(&w));
  const QPoint at = w.Canvas()->pos();
  EXPECT_TRUE(w.mask().contains(at + QPoint(20, 20)));
  EXPECT_FALSE(w.mask().contains(at + QPoint(70, 20))) << "a drawn pixel of the corner colour is transparent";
  EXPECT_FALSE(w.mask().contains(at + QPoint(5, 50)));

  // a new back colour erases the drawing
  w.Facade()->setProperty("BackColor", qint32(0x00FF00));
  // This point was inside the blue box, which covers 10 to 39 both ways.
  EXPECT_EQ(w.Canvas()->Surface().pixel(20, 20), qRgb(0, 255, 0));
}

TEST(ListFilling, ClearingReplacesAndTheEnabledStateStays) {
  EnsureApplication();
  QWidget parent;
  auto* box = new QListWidget(&parent);
  KivObject list(box, QStringLiteral("List1"), 1, nullptr);
  box->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
  box->setEnabled(false);
  FillListItems(&list, {QStringLiteral("a"), QStringLiteral("b")}, true);
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->item(1)->text(), QStringLiteral("b"));
  EXPECT_FALSE(box->isEnabled()) << "a list the program disabled stays disabled";
  // Without clearing, the three new items join the two already there.
  FillListItems(&list, {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}, false);
  EXPECT_EQ(box->count(), 5);
  FillListItems(&list, {}, true);
  EXPECT_EQ(box->count(), 0);

  auto* combo = new QComboBox(&parent);
  KivObject choice(combo, QStringLiteral("Combo1"), 1, nullptr);
  int changes = 0;
  // Connected before the fill, because a QComboBox by itself selects the first item added to an
  // empty list and signals it. Setting the index back to -1 afterwards would still be counted.
  QObject::connect(combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  FillListItems(&choice, {QStringLiteral("a"), QStringLiteral("b")}, false);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentIndex(), -1) << "filling chooses nothing";
  EXPECT_EQ(changes, 0);
  EXPECT_THROW(FillListItems(nullptr, {QStringLiteral("a")}, true), std::exception);
}
