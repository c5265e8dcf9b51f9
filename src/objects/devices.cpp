/*
 * Backs the dialog, printer and drive objects with state held elsewhere: the dialog properties
 * read and write the fields of NarComdlg(), and the printer's name and driver are worked out on
 * each call from the printer list and Objects().CurrentPrinter.
 */
#include "objects/devices.h"

#include <QGuiApplication>

#include "objects/comdlg.h"
#include "window/objectstate.h"
#include "platform/jpconv.h"
#include "platform/printers.h"
#include "window/objectstate.h"

namespace kiv {

QString KivDialogObject::DialogTitle() const { return NarComdlg().DialogTitle; }
void KivDialogObject::SetDialogTitle(const QString& t) { NarComdlg().DialogTitle = t; }
QString KivDialogObject::Filter() const { return NarComdlg().Filter; }
void KivDialogObject::SetFilter(const QString& f) { NarComdlg().Filter = f; }
QString KivDialogObject::FileName() const { return NarComdlg().FileName; }
void KivDialogObject::SetFileName(const QString& f) { NarComdlg().FileName = f; }
bool KivDialogObject::Cancel() const { return NarComdlg().Cancel; }

QString CurrentPrinterName() {
  const QStringList names = PrinterNames();
  const int i = Objects().CurrentPrinter;
  // An index outside the list falls back to the first name, and an empty list gives an empty
  // string, because value(0) checks the range.
  return i >= 0 && i < names.size() ? names[i] : names.value(0);
}

QString KivPrinterObject::DeviceName() const { return CurrentPrinterName(); }

QString KivPrinterObject::DriverName() const {
  QString model;
  return FindPrinter(DeviceName(), model) ? model : QStringLiteral("PDF");
}

KivObject* DriveObjectOf(const QString& drive) {
  const QString d = HalfWidthOf(drive).trimmed();
  if (d.isEmpty() || d[0].toUpper() != u'C') return nullptr;
  // Only the first two characters decide: c:\temp passes, CD does not.
  if (d.size() > 1 && d[1] != u':') return nullptr;
  ObjectState& s = Objects();
  // Made on first use and kept in the shared state, so later calls return the same object.
  if (!s.DriveObject) s.DriveObject = new KivDriveObject();
  return s.DriveObject;
}

}  // namespace kiv
