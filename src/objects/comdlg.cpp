/*
 * Runs the common dialogs and keeps their settings and outcome in one shared record. Each Show
 * method except ShowFind clears Cancel, runs a platform dialog and sets Cancel when it was not
 * accepted, so a caller must read Cancel before the next dialog resets it. Both file dialogs build
 * their request in Request, and both printer dialogs work on a temporary device set up for the
 * current printer. Since the record outlives a call, a dialog starts from what earlier ones left
 * in it.
 */
#include "objects/comdlg.h"

#include <QDir>
#include <memory>

#include "engine/colors.h"
#include "engine/listtext.h"
#include "objects/devices.h"
#include "window/objectstate.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "objects/finddialog.h"
#include "platform/dialogs.h"
#include "platform/printdevice.h"
#include "platform/printers.h"
#include "window/kivobject.h"

namespace kiv {

// The function hides the struct of the same name, hence the word struct in the return type and the
// alias NarComdlgService as the plain type name.
struct NarComdlg& NarComdlg() { return KIV_SUBSYSTEM_STATE(NarComdlgService); }

namespace {

// An empty start folder is the folder of FileName (which keeps its name part
// only), else the current folder.
FileDialogRequest Request(struct NarComdlg& d, const QString& filter, const QString& folder, bool save) {
  FileDialogRequest r;
  r.title = d.DialogTitle;
  r.filter = filter.isEmpty() ? d.Filter : filter;
  r.folder = folder;
  if (r.folder.isEmpty()) {
    if (!d.FileName.isEmpty()) {
      r.folder = FolderOf(d.FileName);
      // The later of the two separators counts: for docs/a.txt it is at 4 and a.txt remains. With
      // neither, -1 + 1 keeps the whole name. The stored FileName itself is shortened, and stays
      // so after a cancelled save.
      d.FileName = d.FileName.mid(qMax(d.FileName.lastIndexOf(u'/'), d.FileName.lastIndexOf(u'\\')) + 1);
    }
    if (r.folder.isEmpty()) r.folder = QDir::currentPath();
  }
  r.fileName = d.FileName;
  r.flags = d.Flags;
  r.save = save;
  return r;
}

// Millimetres from the dialog, to the nearest whole one (halves to even).
qint32 WholeMm(double mm) { return qint32(RoundHalfEven(mm)); }

}  // namespace

qint32 NarComdlg::CustColors(int index) const { return index >= 0 && index < 16 ? CustomColors[index] : 0; }

void NarComdlg::SetCustColors(int index, qint32 colour) {
  if (index >= 0 && index < 16) CustomColors[index] = colour;
}

qint32 NarComdlg::PrintMargins(int index) const { return index >= 0 && index < 4 ? Margins[index] : 0; }

void NarComdlg::SetPrintMargins(int index, qint32 mm) {
  if (index >= 0 && index < 4) Margins[index] = mm;
}

QString NarComdlg::ShowOpen(const QString& filter, const QString& folder) {
  FileDialogRequest r = Request(*this, filter, folder, false);
  // The two checks are added to the request only, when no flags are set; Flags itself stays 0 for
  // the next dialog.
  if (Flags == 0) r.flags |= OfnPathMustExist | OfnFileMustExist;
  Cancel = false;
  QStringList paths;
  if (!FileDialog(r, paths)) {
    // A cancelled open empties FileName, whereas a cancelled save leaves it.
    FileName.clear();
    Cancel = true;
    return FileName;
  }
  FilterIndex = 1;
  // Escaping has to come before the join, or it would reach the separating commas too.
  for (QString& p : paths) p = EscapeListItem(p);
  FileName = paths.join(u',');
  return FileName;
}

QString NarComdlg::ShowSave(const QString& filter, const QString& folder) {
  FileDialogRequest r = Request(*this, filter, folder, true);
  Cancel = false;
  QStringList paths;
  if (!FileDialog(r, paths)) {
    Cancel = true;
    return QString();
  }
  FilterIndex = 1;
  // Relies on an accepted dialog giving at least one path.
  FileName = paths.first();
  return FileName;
}

QString NarComdlg::ShowDir(const QString& folder) {
  Cancel = false;
  QString chosen;
  if (!FolderDialog(DialogTitle, folder, chosen)) {
    Cancel = true;
    return QString();
  }
  return AddBackslash(chosen);
}

qint32 NarComdlg::ShowColor() {
  Cancel = false;
  QList<QColor> custom;
  for (qint32 c : CustomColors) custom << ColorOfNumber(c);
  QColor colour = ColorOfNumber(Color);
  const bool ok = ColorDialog(colour, (Flags & 1) != 0, custom, [](const QString& text, QColor& out) {
    out = ColorOfNumber(ParseColor(text));
    return true;
  });
  // Taken back before ok is looked at, so changes to the custom colours survive a cancel. The
  // dialog must leave all 16 entries in the list.
  for (int i = 0; i < 16; ++i) CustomColors[i] = ColorNumberOf(custom[i]);
  if (!ok) {
    Cancel = true;
    // 0 is a colour number as well, so only Cancel tells a cancelled dialog from a chosen 0.
    return 0;
  }
  Color = ColorNumberOf(colour);
  return Color;
}

QString NarComdlg::ShowFont() {
  Cancel = false;
  FontChoice font{FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethrough};
  if (!FontDialog(font, Flags)) {
    Cancel = true;
    return QString();
  }
  FontName = font.name;
  // Bounded before narrowing, so a size of 40000 is stored as 32767 and does not wrap to a
  // negative one.
  FontSize = qint16(qBound(-32768, font.size, 32767));
  FontBold = font.bold;
  FontItalic = font.italic;
  FontUnderline = font.underline;
  FontStrikethrough = font.strikeOut;
  return FontName;
}

void NarComdlg::ShowPrinter() {
  Cancel = false;
  std::unique_ptr<PrinterDevice> printer(MakePrinterDevice());
  if (!printer) {
    Cancel = true;
    return;
  }
  SetUpPrinter(*printer, CurrentPrinterName());
  if (!PrinterDialog(*printer)) {
    Cancel = true;
    return;
  }
  const qsizetype chosen = PrinterNames().indexOf(printer->PrinterName());
  // A printer missing from the installed names leaves the current one as it was, with Cancel still
  // false.
  if (chosen >= 0) Objects().CurrentPrinter = int(chosen);
}

bool NarComdlg::ShowPrintPage() {
  Cancel = false;
  std::unique_ptr<PrinterDevice> printer(MakePrinterDevice());
  QMarginsF mm(Margins[0], Margins[1], Margins[2], Margins[3]);
  if (printer) SetUpPrinter(*printer, CurrentPrinterName());
  if (!printer || !PageSetupDialog(*printer, mm)) {
    Cancel = true;
    return false;
  }
  // The dialog works on the local copy, so a cancel keeps the old margins. An accepted 12.5 is
  // stored as 12.
  Margins = {WholeMm(mm.left()), WholeMm(mm.top()), WholeMm(mm.right()), WholeMm(mm.bottom())};
  return true;
}

void NarComdlg::ShowFind(KivObject* textObject, qint32 flags, const QString& findText, bool replaceMode,
                         const QString& replaceText) {
  ShowFindDialog(textObject, flags, findText, replaceMode, replaceText);
}

}  // namespace kiv
