// The printing service's device on Qt's printer.
#include "platform/printdevice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kiv {

namespace {

class QtPrinterDevice final : public PrinterDevice {
 public:
  QtPrinterDevice() : printer_(QPrinter::HighResolution) {}
  QPagedPaintDevice* Device() override { return &printer_; }
  void SetPrinter(const QString& name) override {
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(name);
  }
  void SetPdfFile(const QString& pdfFile) override {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdfFile);
  }
  int Resolution() const override { return printer_.resolution(); }
  void SetResolution(int dpi) override { printer_.setResolution(dpi); }
  bool Colour() const override { return printer_.colorMode() == QPrinter::Color; }
  void SetColour(bool colour) override { printer_.setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale); }
  void SetDuplex(int duplex) override {
    printer_.setDuplex(duplex == 2 ? QPrinter::DuplexLongSide
                       : duplex == 3 ? QPrinter::DuplexShortSide
                                     : QPrinter::DuplexNone);
  }
  int Copies() const override { return printer_.copyCount(); }
  void SetCopies(int copies) override { printer_.setCopyCount(copies); }
  bool Abort() override { return printer_.abort(); }
  bool Dialog(QWidget* parent) override {
    QPrintDialog dialog(&printer_, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  QPrinter printer_;
};

}  // namespace

PrinterDevice* MakePrinterDevice() { return new QtPrinterDevice(); }

}  // namespace kiv
