/*
 * Draws everything on the current printer page twice: through the print service's painter and into
 * a picture of the same page at a fixed 150 dots per inch. Positions arrive in the printer's unit,
 * and two scale factors take them to the two pixel grids. Since printed output cannot be read
 * back, colour reads and flood fills work on the picture, and a fill is then carried over to the
 * printer as a clipped area. The print service holds the picture, the attributes and the zoom; the
 * hidden widget only stands for the page and its size.
 */
#include "media/printerpage.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointer>

#include "media/drawing.h"
#include "objects/printservice.h"
#include "window/kivobject.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// The page picture's resolution: fine enough to fill and read back shapes,
// small enough that an A3 page stays within a few tens of megabytes.
constexpr double kPictureDpi = 150;

PrintService& Svc() { return PrintService::Instance(); }

// Becomes null by itself when the widget is deleted, so a later Instance call makes a new one and
// IsPrinterPage never matches a dead pointer.
QPointer<PrinterPage> thePage;

void DeletePage() { delete thePage.data(); }

// Fail must not return, since the painter is dereferenced right after it.
QPainter& DevicePainter() {
  QPainter* p = Svc().PagePainter();
  if (!p) Fail(Svc().Fault);
  return *p;
}

// A scale mode without a size of its own counts one unit as one device pixel. This also keeps the
// result above zero for the divisions in the scale functions.
double UnitsPerInch() {
  const double u = Svc().UnitsPerInch(Svc().ScaleMode);
  return u > 0 ? u : Svc().Resolution();
}

// This is the printable area, not the whole sheet.
QSizeF PageInches() { return Svc().Layout().paintRect(QPageLayout::Inch).size(); }

}  // namespace

bool IsPrinterPage(const QWidget* w) { return w && w == thePage.data(); }

PrinterPage::PrinterPage() { setAttribute(Qt::WA_DontShowOnScreen); }

PrinterPage* PrinterPage::Instance() {
  if (!thePage) {
    thePage = new PrinterPage();
    static const bool registered = [] {
      qAddPostRoutine(DeletePage);
      return true;
    }();
    (void)registered;
  }
  // Done on every call, because the unit or the page layout may have changed since the last one.
  // At 1440 units per inch, a printable width of 8 inches gives a widget 11520 wide.
  const QSizeF page = PageInches() * UnitsPerInch();
  thePage->resize(qMax(1, int(page.width())), qMax(1, int(page.height())));
  return thePage;
}

// 倍率 enlarges what is drawn later, as it does printed text and pictures.
double PrinterPage::PictureScale() { return kPictureDpi / UnitsPerInch() * Svc().Zoom / 100.0; }
// With a 600 dpi printer, 1440 units per inch and zoom 100, 1440 units cover 600 device pixels
// here and 150 pixels in the picture; zoom 200 doubles both.
double PrinterPage::DeviceScale() { return Svc().Resolution() / UnitsPerInch() * Svc().Zoom / 100.0; }

// A null raster in the service means a page not drawn on yet. The format must stay 32 bits per
// pixel, as Fill reads the rows as QRgb.
QImage& PrinterPage::Surface() {
  QImage& raster = Svc().PageRaster;
  if (raster.isNull()) {
    const QSizeF page = PageInches() * kPictureDpi;
    raster = QImage(qMax(1, qRound(page.width())), qMax(1, qRound(page.height())), QImage::Format_ARGB32);
    raster.fill(Qt::white);  // the paper
    // The resolution makes point-sized fonts come out at the right size in the picture: 150 dpi is
    // about 5906 dots per metre.
    raster.setDotsPerMeterX(qRound(kPictureDpi / 0.0254));
    raster.setDotsPerMeterY(qRound(kPictureDpi / 0.0254));
  }
  return raster;
}

DrawingAttributes& PrinterPage::Attributes() { return Svc().Drawing; }

qint32 PrinterPage::Point(int x, int y) {
  const QImage& raster = Surface();
  const double k = PictureScale();
  const QPoint at(int(x * k), int(y * k));
  // The signs of x and y are tested themselves because the cast cuts towards zero: x = -1 at a
  // scale of 0.1 would become pixel 0 and pass as valid.
  if (x < 0 || y < 0 || !raster.valid(at)) return -1;
  return ColorNumberOf(QColor(raster.pixel(at)));
}

// The callback runs twice, so it must draw only through the painter it is given and must not
// change state that counts the calls.
void PrinterPage::Paint(const QColor& pen, const QColor& fill, int width,
                        const std::function<void(QPainter&)>& draw) {
  const DrawingAttributes& a = Attributes();
  QPainter& device = DevicePainter();
  device.save();
  ApplyDrawingAttributes(device, a, pen, fill, qMax(1, width));
  device.setCompositionMode(QPainter::CompositionMode_SourceOver);  // a printer only lays ink on
  QPen devicePen = device.pen();
  // A cosmetic pen ignores the painter's scale, so the width stays in printer pixels whatever the
  // unit or zoom.
  devicePen.setCosmetic(true);
  device.setPen(devicePen);
  device.scale(DeviceScale(), DeviceScale());
  draw(device);
  device.restore();

  QPainter picture(&Surface());
  picture.setRenderHint(QPainter::Antialiasing, false);
  // The width is brought to the picture's resolution: 8 pixels at 600 dpi become 2. Thinner lines
  // are held at 1 so they stay visible to Point and act as borders for Fill.
  ApplyDrawingAttributes(picture, a, pen, fill, qMax(1.0, width * kPictureDpi / Svc().Resolution()));
  QPen picturePen = picture.pen();
  picturePen.setCosmetic(true);
  picture.setPen(picturePen);
  picture.scale(PictureScale(), PictureScale());
  draw(picture);
}

QFont PrinterPage::TextFont() {
  KivObject* printer = Objects().PrinterObject;
  const QVariant set = printer ? printer->property("Font") : QVariant();
  QFont font = set.isValid() ? set.value<QFont>() : Svc().Font;
  // A font sized in pixels reports a negative point size and is left unscaled.
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * Svc().Zoom / 100.0);
  return font;
}

// Measured on the printer, so the pen ends where the printed text ends.
QPointF PrinterPage::WriteLines(const QStringList& lines, double x, double y, const QColor& colour) {
  QPainter& device = DevicePainter();
  const QFont font = TextFont();
  const QFontMetricsF fm(font, device.device());
  const double k = DeviceScale();
  QPainter picture(&Surface());
  picture.setRenderHint(QPainter::TextAntialiasing, false);
  picture.setFont(font);
  picture.setPen(colour);
  device.save();
  device.setFont(font);
  device.setPen(colour);
  // Takes device pixels to picture pixels, 0.25 for a 600 dpi printer; the zoom is in both factors
  // and cancels out.
  const double toPicture = PictureScale() / k;
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      x = 0;
      y += fm.height() / k;
    }
    // drawText wants the baseline while y is the top of the line, hence the ascent. The painters
    // are not scaled here, because the font already carries the zoom.
    const QPointF at(x * k, y * k + fm.ascent());
    device.drawText(at, lines[i]);
    picture.drawText(at * toPicture, lines[i]);
    x += fm.horizontalAdvance(lines[i]) / k;
  }
  device.restore();
  return QPointF(x, y);
}

// Only the area the fill changed goes onto the printed page, as a clipped
// fill in the brush, so its colour is printed exactly.
void PrinterPage::Fill(double x, double y, const QBrush& brush) {
  QImage& raster = Surface();
  // The copy shares its pixels until FloodFill writes to the raster, which then detaches and
  // leaves the old state here.
  const QImage before = raster;
  FloodFill(raster, int(x * PictureScale()), int(y * PictureScale()), brush);
  QImage changed(raster.size(), QImage::Format_MonoLSB);
  // Bit 1 is black, which a QBitmap counts as set, so the region below consists of exactly the
  // changed pixels.
  changed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  changed.fill(0);
  bool any = false;
  for (int py = 0; py < raster.height(); ++py) {
    const QRgb* now = reinterpret_cast<const QRgb*>(raster.constScanLine(py));
    const QRgb* was = reinterpret_cast<const QRgb*>(before.constScanLine(py));
    for (int px = 0; px < raster.width(); ++px)
      if (now[px] != was[px]) {
        changed.setPixel(px, py, 1);
        any = true;
      }
  }
  if (!any) return;
  const QRegion area(QBitmap::fromImage(changed, Qt::MonoOnly));
  QPainter& device = DevicePainter();
  device.save();
  // The region is in picture pixels, so one of them covers 4 by 4 device pixels at 600 dpi. The
  // zoom is left out because it is already in the picture. Scaling comes before the clip, which is
  // read in the painter's current coordinates.
  device.scale(Svc().Resolution() / kPictureDpi, Svc().Resolution() / kPictureDpi);
  device.setClipRegion(area);
  device.fillRect(changed.rect(), brush);
  device.restore();
}

void PrinterPage::PaintPicture(const QImage& image, const QRect& from, const QRect& to) {
  Paint(Qt::black, Qt::black, 1, [&](QPainter& p) { p.drawImage(QRectF(to), image, QRectF(from)); });
}

}  // namespace kiv
