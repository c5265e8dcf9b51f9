/*
 * Prints a program's text, pictures and widgets as one document that stays open across calls. The
 * drawing methods go through Begin, which prepares the output and opens the painter on first need;
 * EndDocument completes the document and AbandonDocument discards it. A non-null painter_ means a
 * document is open, pageEmpty_ tells whether the current page has been used, and outputFile_ holds
 * a name only for PDF output. Positions and the cursor are kept in millimetres and turned into
 * device dots at the moment of drawing.
 */
#include "objects/printservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QStandardPaths>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QWidget>

#include "objects/devices.h"
#include "platform/printdevice.h"
#include "platform/printers.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// A document left open (after 次ページ) is ended when the program ends, so
// its pages are not lost.
void EndOpenDocument() { PrintService::Instance().EndDocument(); }

}  // namespace

// Made on first use and never deleted, so the post routine can still reach it while the
// application object shuts down. The static initialiser registers that routine just once.
PrintService& PrintService::Instance() {
  static PrintService* service = [] {
    auto* s = new PrintService();
    qAddPostRoutine(EndOpenDocument);
    return s;
  }();
  return *service;
}

PrintService::PrintService() { Font.setPointSize(10); }

PrintService::~PrintService() = default;

QString PrintService::Name() const { return CurrentPrinterName(); }

bool PrintService::IsPdf() const { return Name() == QStringLiteral("PDF"); }

QString PrintService::PdfFolder() {
  QString folder = qEnvironmentVariable("KIVARO_PRINT_DIR");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return folder;
}

// The device is made at most once; after a failure later calls do not try again, but each of them
// sets Fault anew.
PrinterDevice* PrintService::Device() {
  if (!deviceTried_) {
    deviceTried_ = true;
    device_.reset(MakePrinterDevice());
    if (device_) Choose(Objects().CurrentPrinter);
  }
  if (!device_) Fault = QStringLiteral("印刷の機能を開けません。");
  return device_.get();
}

QPageLayout PrintService::Layout() {
  if (PrinterDevice* d = Device()) return d->Device()->pageLayout();
  // Without a device callers still get a usable page: A4 upright with no margins.
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

void PrintService::SetLayout(const QPageLayout& layout) {
  if (!painter_) PageRaster = QImage();  // a blank page picture of the old paper
  if (PrinterDevice* d = Device()) d->Device()->setPageLayout(layout);
}

int PrintService::Resolution() {
  PrinterDevice* d = Device();
  return d ? d->Resolution() : 1200;
}

// Any open document is thrown away, so its pages are lost. This uses device_ and not Device(),
// which itself calls Choose while setting up.
void PrintService::Choose(int index) {
  AbandonDocument();
  Objects().CurrentPrinter = index;
  if (device_ && !IsPdf()) device_->SetPrinter(Name());
}

void PrintService::SetDuplex(int duplex) {
  Duplex = duplex;
  if (PrinterDevice* d = Device()) d->SetDuplex(duplex);
}

int PrintService::Quality() { return quality_ != 0 ? quality_ : Resolution(); }

// The value is always remembered, but it reaches the device only when positive and while no
// document is open. Zero makes Quality() report the device's resolution.
void PrintService::SetQuality(int quality) {
  quality_ = quality;
  PrinterDevice* d = Device();
  if (d && quality > 0 && !painter_) d->SetResolution(quality);
}

// Dots per millimetre: 600 dots per inch gives about 23.6. It needs a device, so callers must
// first have succeeded with Begin() or Device().
double PrintService::PxPerMm() const { return device_->Resolution() / 25.4; }

// How many units of the mode make one inch. A mode without a case gives 0, which a caller must not
// divide by.
double PrintService::UnitsPerInch(int mode) {
  switch (mode) {
    case 1: return 1440;
    case 2: return 72;
    case 3: return Resolution();
    case 6: return 25.4;
    case 7: return 2.54;
    default: return 0;
  }
}

QPainter* PrintService::PagePainter() {
  if (!Begin()) return nullptr;
  // The caller is taken to draw on the page, so the next NewPage moves on even if nothing was
  // drawn.
  pageEmpty_ = false;
  return painter_.get();
}

double PrintService::PageHeightMm() { return Layout().paintRect(QPageLayout::Millimeter).height(); }

// The document is written under a hidden name and gets its number when it
// ends, so no finished file is ever replaced or left half-written.
bool PrintService::PrepareOutput() {
  PrinterDevice* device = Device();
  if (!device) return false;
  // プリンタＮ may have changed the current printer since the device was set up
  if (!IsPdf()) {
    device->SetPrinter(Name());
    return true;
  }
  const QString folder = PdfFolder();
  if (!QDir().mkpath(folder)) {
    Fault = QStringLiteral("%1 に書き込めません。").arg(folder);
    return false;
  }
  // The process id keeps two programs printing into the same folder from sharing a part file.
  outputFile_ = QDir(folder).filePath(QStringLiteral(".print-%1.pdf.part").arg(QCoreApplication::applicationPid()));
  device->SetPdfFile(outputFile_);
  return true;
}

bool PrintService::Begin() {
  if (painter_) return true;
  if (!PrepareOutput()) return false;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_->Device())) {
    painter_.reset();
    // A failed start leaves neither a part file nor its name behind, so a later attempt begins
    // afresh.
    if (!outputFile_.isEmpty()) QFile::remove(outputFile_);
    outputFile_.clear();
    Fault = QStringLiteral("%1 の印刷を始められません。").arg(Name());
    return false;
  }
  pageEmpty_ = true;
  Page = 1;
  return true;
}

void PrintService::NewPage() {
  if (!Begin()) return;
  // Holds for later pages too: after page 1 is used, the first call moves to page 2, and a second
  // call with nothing drawn stays there.
  if (pageEmpty_) return;  // no blank first page
  device_->Device()->newPage();
  PageRaster = QImage();
  pageEmpty_ = true;
  ++Page;
  CursorX = CursorY = 0;
}

QFont PrintService::ZoomedFont() const {
  QFont f = Font;
  // At Zoom 150 a 10 point font becomes 15 points. A font sized in pixels reports a negative point
  // size and is left unscaled.
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * Zoom / 100.0);
  return f;
}

void PrintService::WriteLine(const QString& line) {
  if (!Begin()) return;
  const QFont f = ZoomedFont();
  painter_->setFont(f);
  painter_->setPen(TextColor);
  const QFontMetricsF metrics(f, device_->Device());
  const double k = PxPerMm();
  // drawText takes the baseline, so the ascent is added to put the top of the line at CursorY.
  painter_->drawText(QPointF(CursorX * k, CursorY * k + metrics.ascent()), line);
  CursorY += metrics.height() / k;
  CursorX = 0;
  pageEmpty_ = false;
}

void PrintService::DrawImage(const QImage& image, double xMm, double yMm) {
  if (!Begin()) return;
  const double k = PxPerMm();
  // the picture keeps its own size: screen pixels at 96 per inch
  const double scale = device_->Resolution() / 96.0 * Zoom / 100.0;
  painter_->drawImage(QRectF(xMm * k, yMm * k, image.width() * scale, image.height() * scale), image);
  pageEmpty_ = false;
}

void PrintService::FillRect(double xMm, double yMm, double wMm, double hMm, const QColor& colour) {
  if (!Begin()) return;
  const double k = PxPerMm();
  painter_->fillRect(QRectF(xMm * k, yMm * k, wMm * k, hMm * k), colour);
  pageEmpty_ = false;
}

void PrintService::DrawRect(double xMm, double yMm, double wMm, double hMm, const QColor& colour) {
  if (!Begin()) return;
  const double k = PxPerMm();
  painter_->save();
  // Width 0 is a cosmetic pen, one dot wide at any scale.
  painter_->setPen(QPen(colour, 0));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(QRectF(xMm * k, yMm * k, wMm * k, hMm * k));
  painter_->restore();
  pageEmpty_ = false;
}

// Measures with the same zoomed font and device as WriteLine, so the results agree with what is
// printed. It opens no document, and gives 0 without a device.
double PrintService::TextWidthMm(const QString& text) {
  PrinterDevice* d = Device();
  if (!d) return 0;
  return QFontMetricsF(ZoomedFont(), d->Device()).horizontalAdvance(text) / PxPerMm();
}

double PrintService::TextHeightMm() {
  PrinterDevice* d = Device();
  if (!d) return 0;
  return QFontMetricsF(ZoomedFont(), d->Device()).height() / PxPerMm();
}

void PrintService::RenderWidget(QWidget* widget) {
  if (!Begin()) return;
  const double scale = device_->Resolution() / 96.0 * Zoom / 100.0;
  painter_->save();
  painter_->scale(scale, scale);
  widget->render(painter_.get(), QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter_->restore();
  pageEmpty_ = false;
}

void PrintService::EndDocument() {
  if (!painter_) return;
  // The painter must end before the file is renamed, since ending it completes the PDF.
  painter_->end();
  painter_.reset();
  PageRaster = QImage();
  Page = 0;
  NumberOutput();
}

void PrintService::NumberOutput() {
  if (outputFile_.isEmpty()) return;
  const QDir folder = QFileInfo(outputFile_).dir();
  // Takes the first free number: with print-1.pdf and print-2.pdf present, the file becomes
  // print-3.pdf. For a real printer outputFile_ is empty and nothing happens.
  for (int n = 1;; ++n) {
    const QString name = folder.filePath(QStringLiteral("print-%1.pdf").arg(n));
    if (QFileInfo::exists(name)) continue;
    // rename refuses an existing name, so a file made meanwhile is kept
    if (QFile::rename(outputFile_, name)) break;
    // If the part file itself is gone, every rename would fail and the loop would never end.
    if (!QFileInfo::exists(outputFile_)) break;
  }
  outputFile_.clear();
}

// Laid out anew on the printer at the page's width, then drawn one page at a
// time below `topMm`, so it joins a document that 次ページ left open.
void PrintService::PrintTextDocument(const QTextDocument* document, double topMm) {
  if (!Begin()) return;
  QPagedPaintDevice* device = device_->Device();
  // A clone is laid out, so the caller's document keeps its own page size and paint device.
  std::unique_ptr<QTextDocument> copy(document->clone());
  copy->documentLayout()->setPaintDevice(device);
  const double k = PxPerMm();
  const QRectF area = Layout().paintRect(QPageLayout::Millimeter);
  // With 277 mm of printable height and topMm 20, each page takes 257 mm of text. The minimum of
  // one dot keeps the height positive when topMm exceeds the area.
  const double width = area.width() * k, height = qMax(1.0, (area.height() - topMm) * k);
  copy->setPageSize(QSizeF(width, height));
  const int pages = copy->pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) NewPage();
    const QRectF page(0, i * height, width, height);
    painter_->save();
    // Moves slice i up by i * height and down by the top offset, so each slice lands at topMm. The
    // clip set next is in document coordinates and keeps neighbouring slices off the page.
    painter_->translate(0, topMm * k - page.top());
    painter_->setClipRect(page);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(painter_.get(), context);
    painter_->restore();
    // Set even for a slice without visible text, so NewPage in the next round does advance.
    pageEmpty_ = false;
  }
}

void PrintService::AbandonDocument() {
  PageRaster = QImage();
  if (!painter_) return;
  if (!outputFile_.isEmpty()) {
    painter_->end();
    QFile::remove(outputFile_);
    outputFile_.clear();
  } else {
    // Abort comes before end(), because ending the painter would otherwise complete the document.
    device_->Abort();
    painter_->end();
  }
  painter_.reset();
  PageRaster = QImage();
  Page = 0;
}

}  // namespace kiv
