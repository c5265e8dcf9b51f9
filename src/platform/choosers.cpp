// The folder, colour, font, printer and page-setup dialogs and their headless forms.
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPagedPaintDevice>

#include "platform/dialogs.h"
#include "platform/printdevice.h"
#include "platform/textfile.h"

namespace kiv {
namespace {

// Headless printer and page setup: OK accepts.
bool AnswerIsOk() {
  const std::optional<QString> item = TakeAnswer();
  // A used-up answer list counts as a refusal; " ok " accepts, since spaces and case are ignored.
  return item && item->trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

// Reads one answer as name, size and style words parted by bars: "Mincho|12|太字" gives a bold
// 12-point Mincho. `font` is written at the very end, so a refused answer leaves the caller's
// choice as it was.
bool HeadlessFont(FontChoice& font) {
  const std::optional<QString> item = TakeAnswer();
  if (!item || item->isEmpty()) return false;
  const QStringList parts = item->split(u'|');
  FontChoice chosen;
  chosen.name = parts[0].trimmed();
  // A name without a size is refused, and so is a size that is no whole number above zero, such as
  // "12pt" or "0".
  bool ok = parts.size() > 1;
  if (ok) chosen.size = parts[1].trimmed().toInt(&ok);
  if (!ok || chosen.name.isEmpty() || chosen.size <= 0) return false;
  // The styles may come in any order; a word that matches none of the four is passed over.
  for (qsizetype i = 2; i < parts.size(); ++i) {
    const QString w = parts[i].trimmed();
    if (w == u"太字") chosen.bold = true;
    else if (w == u"斜体") chosen.italic = true;
    else if (w == u"下線") chosen.underline = true;
    else if (w == u"取り消し線") chosen.strikeOut = true;
  }
  font = chosen;
  return true;
}

}  // namespace

// The folder a dialog opens in: the folder itself, else the folder of a file
// named there, else the current folder.
static QString StartFolder(const QString& folder) {
  // An empty name must be caught first, before it is turned into a path.
  if (folder.isEmpty() || !IsFileSystemName(folder)) return QDir::currentPath();
  const QFileInfo info(ToFsPath(folder));
  if (info.isDir()) return info.absoluteFilePath();
  if (info.dir().exists()) return info.absolutePath();
  return QDir::currentPath();
}

// Headless, a relative answer is resolved against the start folder: with "/data" as the start,
// "in/../out" gives "/data/out" if that folder exists. `chosen` changes on success alone.
bool FolderDialog(const QString& title, const QString& folder, QString& chosen) {
  const QString start = StartFolder(folder);
  if (!CanShowDialogs()) {
    const std::optional<QString> item = TakeAnswer();
    if (!item || item->isEmpty() || !IsFileSystemName(*item)) return false;
    const QFileInfo info(QDir(start).absoluteFilePath(ToFsPath(*item)));
    if (!info.isDir()) return false;
    chosen = QDir::cleanPath(info.absoluteFilePath());
    return true;
  }
  QFileDialog dialog(QApplication::activeWindow(), title.isEmpty() ? QStringLiteral("フォルダの参照") : title, start);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().first();
  return true;
}

// `parse` reads the headless answer as a colour and refuses it by returning false. `colour` is
// written on acceptance alone.
bool ColorDialog(QColor& colour, bool startWithColour, QList<QColor>& custom,
                 const std::function<bool(const QString&, QColor&)>& parse) {
  if (!CanShowDialogs()) {
    const std::optional<QString> item = TakeAnswer();
    QColor c;
    if (!item || item->isEmpty() || !parse(*item, c)) return false;
    colour = c;
    return true;
  }
  // Qt keeps its custom colours for the whole application, not per dialog, so the caller's list is
  // copied in before the dialog is built. The shorter of the two lists sets how many are copied.
  for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, custom[i]);
  QColorDialog dialog(startWithColour ? colour : QColor(Qt::white), QApplication::activeWindow());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Copied back after a cancel too: custom colours the user edited are kept even when no colour is
  // chosen.
  for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i) custom[i] = QColorDialog::customColor(i);
  if (ok) colour = dialog.selectedColor();
  return ok;
}

bool FontDialog(FontChoice& font, int flags) {
  if (!CanShowDialogs()) return HeadlessFont(font);
  QFont start(font.name);
  // Without a positive size the font keeps Qt's default one.
  if (font.size > 0) start.setPointSize(font.size);
  start.setBold(font.bold);
  start.setItalic(font.italic);
  start.setUnderline(font.underline);
  start.setStrikeOut(font.strikeOut);
  QFontDialog dialog(start, QApplication::activeWindow());
  QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
  if (flags & CfFixedPitchOnly) options |= QFontDialog::MonospacedFonts;
  if (flags & CfScalableOnly) options |= QFontDialog::ScalableFonts;
  dialog.setOptions(options);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont f = dialog.selectedFont();
  // Qt may give a fractional point size, while FontChoice takes a rounded one: 10.5 becomes 11.
  font = FontChoice{f.family(), qRound(f.pointSizeF()), f.bold(), f.italic(), f.underline(), f.strikeOut()};
  return true;
}

bool PrinterDialog(PrinterDevice& printer) {
  if (!CanShowDialogs()) return AnswerIsOk();
  return printer.Dialog(QApplication::activeWindow(), true);
}

bool PageSetupDialog(PrinterDevice& printer, QMarginsF& marginsMm) {
  if (!CanShowDialogs()) return AnswerIsOk();
  // The margins go to the device before the dialog opens, so that it starts from them. They are
  // read back in millimetres whatever unit the layout uses by then, and a cancel leaves
  // `marginsMm` untouched.
  printer.Device()->setPageMargins(marginsMm, QPageLayout::Millimeter);
  if (!printer.PageSetup(QApplication::activeWindow())) return false;
  marginsMm = printer.Device()->pageLayout().margins(QPageLayout::Millimeter);
  return true;
}

}  // namespace kiv
