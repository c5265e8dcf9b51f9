// The print module: Qt's printers (CUPS) and their dialogs.
#include "platform/printmodule.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kiv::mod {

namespace {

// All settings live in the one QPrinter, which the dialogs also edit directly. After an accepted
// dialog, getters such as Copies and PrinterName therefore give the user's choices.
class QtPrinterDevice final : public PrinterDevice {
 public:
  QtPrinterDevice() : printer_(QPrinter::HighResolution) {}
  QPagedPaintDevice* Device() override { return &printer_; }
  void SetPrinter(const QString& name) override {
    // Returns to the native format first, since an earlier SetPdfFile may have left the device
    // writing PDF.
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(name);
  }
  void SetPdfFile(const QString& pdfFile) override {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    // An empty name is not passed on: Qt would take it as a request to leave file output and go
    // back to the native format.
    if (!pdfFile.isEmpty()) printer_.setOutputFileName(pdfFile);
  }
  QString PrinterName() const override { return printer_.printerName(); }
  int Resolution() const override { return printer_.resolution(); }
  void SetResolution(int dpi) override { printer_.setResolution(dpi); }
  bool Colour() const override { return printer_.colorMode() == QPrinter::Color; }
  void SetColour(bool colour) override { printer_.setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale); }
  void SetDuplex(int duplex) override {
    // 2 turns on the long side and 3 on the short side; every other value prints single-sided.
    printer_.setDuplex(duplex == 2 ? QPrinter::DuplexLongSide
                       : duplex == 3 ? QPrinter::DuplexShortSide
                                     : QPrinter::DuplexNone);
  }
  int Copies() const override { return printer_.copyCount(); }
  void SetCopies(int copies) override { printer_.setCopyCount(copies); }
  bool Abort() override { return printer_.abort(); }
  bool Dialog(QWidget* parent, bool pageRange) override {
    QPrintDialog dialog(&printer_, parent);
    // The page range option is taken away on request.
    if (!pageRange) dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
  }
  bool PageSetup(QWidget* parent) override {
    QPageSetupDialog dialog(&printer_, parent);
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  QPrinter printer_;
};

// Nothing here keeps the new device, so the caller has to delete it.
PrinterDevice* MakePrinterDevice() { return new QtPrinterDevice(); }

QStringList InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }

bool FindPrinter(const QString& name, QString& model) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  // An unknown name leaves model untouched.
  if (info.isNull()) return false;
  model = info.makeAndModel();
  return true;
}

const PrintModule kTable{&MakePrinterDevice, &InstalledPrinters, &FindPrinter};

}  // namespace
}  // namespace kiv::mod

KIVARO_MODULE_ENTRY(print, kiv::PrintModule, kiv::mod::kTable)
