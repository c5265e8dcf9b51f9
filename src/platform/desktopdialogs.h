// The message, input and file dialogs on a desktop: the window side's half of
// platform/dialogs, which answers headless itself.
#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "platform/dialogs.h"

namespace kiv {

// One row per button: its result, the word on it (and the answer word that
// presses it headless), and its role in a Qt box.
struct ButtonRow {
  int id;
  const char16_t* word;
  QMessageBox::ButtonRole role;
};
// The row of a button's result; the first row (OK) for an unknown one.
const ButtonRow& RowOf(int id);

int DesktopMessageBox(const QString& text, int flags, const QString& title);
bool DesktopInputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer);
bool DesktopOpenFileDialog(const QString& title, const QString& filter, const QString& folder, QString& path);
bool DesktopFileDialog(const FileDialogRequest& r, QStringList& paths);

}  // namespace kiv
