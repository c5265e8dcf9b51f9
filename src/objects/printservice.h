// The printing service of the プリンタ object: the current printer's settings
// in the language's terms and the one document that stays open across
// statements, on the platform's printer device. Output positions are millimetres on the
// page; a document on 「PDF」 becomes a new numbered file in $KIVARO_PRINT_DIR
// (default: the documents folder) and never replaces one.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <array>
#include <memory>

#include "window/drawattrs.h"

class QPainter;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

namespace kiv {

class PrinterDevice;

class PrintService {
 public:
  static PrintService& Instance();
  ~PrintService();

  // The device behind the current printer, made on first use; none when the
  // print support cannot be opened (Fault tells why).
  PrinterDevice* Device();
  // Its paper, orientation and margins (an A4 page when there is no device).
  QPageLayout Layout();
  void SetLayout(const QPageLayout& layout);
  int Resolution();
  QString Name() const;
  // Makes the named printer current: the open document is abandoned.
  void Choose(int index);
  bool IsPdf() const;
  // The folder a PDF document goes to.
  static QString PdfFolder();

  // The document: begun by the first output, ended or abandoned here.
  void WriteLine(const QString& line);
  void NewPage();
  void EndDocument();
  void AbandonDocument();
  bool DocumentOpen() const { return painter_ != nullptr; }
  void DrawImage(const QImage& image, double xMm, double yMm);
  // A rectangle in millimetres, filled or outlined in the colour.
  void FillRect(double xMm, double yMm, double wMm, double hMm, const QColor& colour);
  void DrawRect(double xMm, double yMm, double wMm, double hMm, const QColor& colour);
  // The printed width and height of a line of text in the current font, in millimetres.
  double TextWidthMm(const QString& text);
  double TextHeightMm();
  void RenderWidget(QWidget* widget);
  // A whole rich text into the document, paged by the text's own layout at the
  // page's width, each page's text beginning `topMm` below its top.
  void PrintTextDocument(const QTextDocument* document, double topMm);

  // The printable height of a page, in millimetres.
  double PageHeightMm();
  // The units of a coordinate unit (ScaleMode) per inch; 0 for one that has none.
  double UnitsPerInch(int mode);
  // The painter of the current page for drawing on it (the document begins
  // when none is open); none when the printer faulted.
  QPainter* PagePainter();
  double DevicePixelsPerInch() { return Resolution(); }
  // What the drawing commands painted on the current page, kept to read it
  // back and to flood-fill it; emptied with every new page and document.
  QImage PageRaster;
  double CursorX = 0, CursorY = 0;  // millimetres
  QFont Font;
  QColor TextColor = Qt::black;
  int Zoom = 100;  // per cent, applied to later drawing
  int ScaleMode = 1;  // the language's coordinate unit (twips until set)
  // the pen and brush of drawing on the page (描画モード, 描画スタイル, 塗りつぶしスタイル)
  DrawingAttributes Drawing;
  // The platform's duplex numbers: 1 one-sided, 2 and 3 two-sided.
  int Duplex = 1;
  void SetDuplex(int duplex);
  // The print quality: a resolution in dots per inch, or a negative quality level.
  int Quality();
  void SetQuality(int quality);
  int Page = 0;  // the page being drawn, 0 when no document is open
  // The print margins in millimetres: left, top, right, bottom.
  std::array<qint32, 4> Margins{10, 10, 10, 10};
  // Set when a printer step faulted: the text of message 301.
  QString Fault;

 private:
  PrintService();
  bool Begin();
  // Points the device at a new hidden PDF file (PDF printer only).
  bool PrepareOutput();
  // Gives the finished hidden file its number.
  void NumberOutput();
  double PxPerMm() const;
  // The font of text output, scaled by Zoom.
  QFont ZoomedFont() const;
  std::unique_ptr<PrinterDevice> device_;
  bool deviceTried_ = false;
  std::unique_ptr<QPainter> painter_;
  QString outputFile_;
  bool pageEmpty_ = true;
  int quality_ = 0;
};

}  // namespace kiv
