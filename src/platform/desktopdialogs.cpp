/*
 * Shows the message, input and file dialogs with Qt widgets, parented to the active window. Flags
 * are turned into icons, buttons and dialog options, and the outcome is handed back as a button id
 * or through an output argument that is written on acceptance alone. Buttons, their default and
 * the file filters come from the same functions the headless forms build on, so both forms follow
 * one set of rules.
 */
#include "platform/desktopdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QPushButton>

#include "platform/textfile.h"

namespace kiv {

namespace {

// The icon is a number within the masked bits, not a set of separate flags, hence the comparison
// of whole values.
void SetBoxIcon(QMessageBox& box, int flags) {
  switch (flags & MbIconMask) {
    case MbIconStop: box.setIcon(QMessageBox::Critical); break;
    case MbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case MbIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case MbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
}

}  // namespace

int DesktopMessageBox(const QString& text, int flags, const QString& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(title);
  box.setText(ToLfLineEnds(text));
  // Otherwise Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  SetBoxIcon(box, flags);
  const QVector<int> ids = MessageBoxButtons(flags);
  const int defaultId = MessageBoxDefault(flags);
  // The buttons are custom ones, so the result is found by the button clicked and not by the value
  // exec() returns.
  QHash<QAbstractButton*, int> idOf;
  for (int id : ids) {
    const ButtonRow& row = RowOf(id);
    QPushButton* button = box.addButton(QString::fromUtf16(row.word), row.role);
    idOf.insert(button, id);
    if (id == defaultId) box.setDefaultButton(button);
    // Ties Esc and the window's close button to Cancel, or to the sole button of an OK box.
    if (id == IdCancel || ids.size() == 1) box.setEscapeButton(button);
  }
  box.exec();
  auto it = idOf.constFind(box.clickedButton());
  if (it != idOf.constEnd()) return *it;
  // Closed without a button: as Cancel where the box has one.
  return ids.contains(IdCancel) ? int(IdCancel) : defaultId;
}

// An empty text that is accepted still returns true; false means cancelled.
bool DesktopInputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(title);
  dialog.setLabelText(ToLfLineEnds(prompt));
  dialog.setTextValue(defaultText);
  if (dialog.exec() != QDialog::Accepted) return false;
  answer = dialog.textValue();
  return true;
}

bool DesktopOpenFileDialog(const QString& title, const QString& filter, const QString& folder, QString& path) {
  QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                title.isEmpty() ? QStringLiteral("開く") : title,
                                                IsFileSystemName(folder) ? ToFsPath(folder) : QString(),
                                                QtFileFilter(filter));
  if (chosen.isEmpty()) return false;
  path = chosen;
  return true;
}

bool DesktopFileDialog(const FileDialogRequest& r, QStringList& paths) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // our own question in our own words, after the choice
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (r.flags & OfnNoDereferenceLinks) dialog.setOption(QFileDialog::DontResolveSymlinks);
  dialog.setWindowTitle(r.title.isEmpty() ? (r.save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"))
                                          : r.title);
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open that may name a new file needs AnyFile, since the existing-file modes refuse a name
  // that isn't there.
  if (r.save || !(r.flags & OfnFileMustExist))
    dialog.setFileMode(QFileDialog::AnyFile);
  else
    dialog.setFileMode((r.flags & OfnAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // AnyFile takes a single name, so a multiple choice switches back to ExistingFiles, even where
  // the flags don't ask for existing files.
  if (!r.save && (r.flags & OfnAllowMultiSelect) && !(r.flags & OfnFileMustExist))
    dialog.setFileMode(QFileDialog::ExistingFiles);
  if (IsFileSystemName(r.folder) && !r.folder.isEmpty()) dialog.setDirectory(ToFsPath(r.folder));
  const QString qtFilter = QtFileFilter(r.filter);
  // QtFileFilter joins its entries with ";;", while this setter wants them as a list.
  if (!qtFilter.isEmpty()) dialog.setNameFilters(qtFilter.split(QStringLiteral(";;")));
  // Comes after the folder is set, because a bare name is looked up in the dialog's current
  // folder.
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  paths = dialog.selectedFiles();
  return true;
}

}  // namespace kiv
