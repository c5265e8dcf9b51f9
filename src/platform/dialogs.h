// Message box, input box and the common dialogs, with the headless forms that tests
// and runs without a display use: nothing waits for a person there.
//
// Headless (QT_QPA_PLATFORM=offscreen, or neither DISPLAY nor WAYLAND_DISPLAY):
// - a message box prints "title<TAB>text" (line breaks as the two characters
//   "\n") and answers with the next item of KIVARO_ANSWERS, else its default;
// - an input box prints "title<TAB>prompt" the same way and answers with the
//   next item (the empty text when none is left); the item キャンセル cancels;
// - an open dialog prints nothing and answers with the next item; it is
//   cancelled when none is left or the item is empty.
// KIVARO_ANSWERS is a comma-separated list read once; its items are taken in
// order by all three across the whole process.
#pragma once
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>


namespace kiv {

class PrinterDevice;

// Message-box flags: icon + buttons + default button, with the Windows values
// that programs write as numbers.
enum MessageBoxFlags : int {
  MbOk = 0,
  MbOkCancel = 1,
  MbAbortRetryIgnore = 2,
  MbYesNoCancel = 3,
  MbYesNo = 4,
  MbRetryCancel = 5,
  MbButtonsMask = 0x0F,
  MbIconStop = 16,
  MbIconQuestion = 32,
  MbIconExclamation = 48,
  MbIconInformation = 64,
  MbIconMask = 0xF0,
  MbDefButton2 = 256,
  MbDefButton3 = 512,
  MbDefButtonMask = 0xF00,
};

// The button a message box answers with.
enum MessageBoxResult : int {
  IdOk = 1,
  IdCancel = 2,
  IdAbort = 3,
  IdRetry = 4,
  IdIgnore = 5,
  IdYes = 6,
  IdNo = 7,
};

// True when no dialog may wait for a person.
bool IsHeadless();
// True when real dialogs can be shown: not headless, and a widget application
// runs or is made on demand.
bool CanShowDialogs();
// True when the process has a widget application (kivscript and the hosts make
// one, the tools none): without it there are no windows to make or close.
bool HasWidgetApplication();

// Writes the text and a line feed to standard output as UTF-8 and flushes it.
void PrintLine(const QString& line);

// Shows a message box (headless: prints and answers as described above) and
// returns the pressed button (IdOk ...).
int MessageBox(const QString& text, int flags, const QString& title);

// Asks for a line of text. Returns false when cancelled (answer unchanged).
bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer);

// Asks for a file to open. filter is "description|pattern|description|pattern|"
// (patterns joined by ";"); folder is where the dialog starts. Returns false
// when cancelled (path unchanged).
bool OpenFileDialog(const QString& title, const QString& filter, const QString& folder, QString& path);

// The file-dialog flag bits programs write (the Windows values).
enum FileDialogFlags : int {
  OfnOverwritePrompt = 0x2,
  OfnAllowMultiSelect = 0x200,
  OfnPathMustExist = 0x800,
  OfnFileMustExist = 0x1000,
  OfnCreatePrompt = 0x2000,
  OfnNoDereferenceLinks = 0x100000,
};

struct FileDialogRequest {
  QString title;     // empty: the dialog's own (開く, 名前を付けて保存)
  QString filter;    // "description|pattern|…|"
  QString folder;    // where it starts; relative answers are taken from here
  QString fileName;  // the name it starts with
  int flags = 0;
  bool save = false;
};

// Asks for files to open or a file to save. The chosen full paths, several
// only with OfnAllowMultiSelect; false when cancelled. Headless: the next
// answer, "|" between the files of a multiple selection; a missing file under
// OfnFileMustExist cancels; OfnOverwritePrompt (save, an existing file) and
// OfnCreatePrompt (open, a missing file) ask through a message box first.
bool FileDialog(const FileDialogRequest& request, QStringList& paths);

// Asks for a folder, starting in `folder`. Headless: the next answer, an
// existing folder (relative to the start folder). The full path, no final "/".
bool FolderDialog(const QString& title, const QString& folder, QString& chosen);

// Asks for a colour; `custom` (16 colours) is shown and read back. Headless:
// the next answer, turned into a colour by `parse` (false: cancelled).
bool ColorDialog(QColor& colour, bool startWithColour, QList<QColor>& custom,
                 const std::function<bool(const QString&, QColor&)>& parse);

struct FontChoice {
  QString name;
  int size = 0;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
};
enum FontDialogFlags : int { CfFixedPitchOnly = 0x4000, CfScalableOnly = 0x20000 };
// Asks for a font. Headless: the next answer, "name|size" and then any of the
// style words 太字, 斜体, 下線, 取り消し線, each after a further "|".
bool FontDialog(FontChoice& font, int flags);

// The printer and page-setup dialogs on a printer that the caller set up
// (headless: the next answer OK accepts, anything else cancels). Margins are
// millimetres: left, top, right, bottom.
bool PrinterDialog(PrinterDevice& printer);
bool PageSetupDialog(PrinterDevice& printer, QMarginsF& marginsMm);

// --- the pieces of the headless forms -------------------------------------

// "title<TAB>text" with every line break (CRLF, LF, CR) written as "\n".
QString HeadlessLine(const QString& title, const QString& text);

// Takes the next KIVARO_ANSWERS item; none when the list is used up.
std::optional<QString> TakeAnswer();

// Reads KIVARO_ANSWERS again and starts from its first item.
void ReloadAnswers();

// The buttons of a message box in the order shown (unknown kinds give OK).
QVector<int> MessageBoxButtons(int flags);

// The default button: the first, second or third of the box (the first when
// the box has fewer buttons).
int MessageBoxDefault(int flags);

// The button that an answer word (OK, キャンセル, はい, いいえ, 中止, 再試行,
// 無視) presses; the default button when the word names none of the box's.
int MessageBoxAnswer(const QString& word, int flags);

// "desc|*.a;*.b|desc2|*.c|" as Qt's "desc (*.a *.b);;desc2 (*.c)".
QString QtFileFilter(const QString& filter);

}  // namespace kiv
