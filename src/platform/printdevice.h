// The printer device behind the printing service: a paged device with the
// printer's own settings, a system printer or a PDF file.
#pragma once
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace kiv {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Paints pages; its layout holds paper, orientation and margins.
  virtual QPagedPaintDevice* Device() = 0;
  // A named system printer, or a PDF file written to `pdfFile` (empty: the
  // file is named later, by a dialog or the caller).
  virtual void SetPrinter(const QString& name) = 0;
  virtual void SetPdfFile(const QString& pdfFile) = 0;
  virtual QString PrinterName() const = 0;
  virtual int Resolution() const = 0;
  virtual void SetResolution(int dpi) = 0;
  virtual bool Colour() const = 0;
  virtual void SetColour(bool colour) = 0;
  // 1 one-sided, 2 long side, 3 short side
  virtual void SetDuplex(int duplex) = 0;
  virtual int Copies() const = 0;
  virtual void SetCopies(int copies) = 0;
  // Stops the document being printed; its pages are dropped.
  virtual bool Abort() = 0;
  // The system's printer dialog, with or without its page range; true when
  // accepted.
  virtual bool Dialog(QWidget* parent, bool pageRange = false) = 0;
  // The system's page setup dialog; true when accepted.
  virtual bool PageSetup(QWidget* parent) = 0;
};

// A new printer device, writing PDF until a printer is named; none when the
// print module does not load.
PrinterDevice* MakePrinterDevice();

}  // namespace kiv
