// The printer queries, as a module of their own: Qt's print support is bound
// when a program first asks about a printer, not by the loader at every start.
// platform/printermodule opens it by path and calls these; the printer
// device that printing draws on is made here too.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printdevice.h"

extern "C" {

Q_DECL_EXPORT void KivPrinterNames(QStringList* names) { *names = QPrinterInfo::availablePrinterNames(); }

// The make and model of the named printer; false when there is no such printer.
Q_DECL_EXPORT bool KivPrinterModel(const QString* name, QString* model) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(*name);
  if (info.isNull()) return false;
  *model = info.makeAndModel();
  return true;
}

}

namespace {

class QtPrinterDevice final : public kiv::PrinterDevice {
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

extern "C" Q_DECL_EXPORT kiv::PrinterDevice* KivMakePrinterDevice() { return new QtPrinterDevice(); }
