/*
 * Answers message, input and file dialogs, either on the desktop or headless. Each public dialog
 * asks CanShowDialogs first: if windows are possible, the call goes to its Desktop counterpart,
 * otherwise the next item of KIVARO_ANSWERS stands for the user's reply. Headless message and
 * input boxes also print their text to standard output. The answers are one shared queue used up
 * in call order, so a script must list them in the order the dialogs appear, including the
 * questions that a file dialog asks afterwards.
 */
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "platform/desktopdialogs.h"
#include "platform/modules.h"
#include "platform/textfile.h"

namespace kiv {
namespace {

// OK must stay first, as RowOf falls back to that row. The words serve both as button texts and as
// the answers matched headless, so changing one changes which answers are understood.
constexpr ButtonRow kButtons[] = {
    {IdOk, u"OK", QMessageBox::AcceptRole},       {IdCancel, u"キャンセル", QMessageBox::RejectRole},
    {IdAbort, u"中止", QMessageBox::RejectRole},  {IdRetry, u"再試行", QMessageBox::AcceptRole},
    {IdIgnore, u"無視", QMessageBox::AcceptRole}, {IdYes, u"はい", QMessageBox::YesRole},
    {IdNo, u"いいえ", QMessageBox::NoRole},
};

}  // namespace

const ButtonRow& RowOf(int id) {
  for (const ButtonRow& row : kButtons)
    if (row.id == id) return row;
  return kButtons[0];
}

namespace {

struct AnswerQueue {
  QStringList items;
  qsizetype next = 0;
  bool loaded = false;
};

// The one list of answers of the process; the engine runs on one thread.
AnswerQueue& Answers() {
  static AnswerQueue queue;
  if (!queue.loaded) {
    QString all = qEnvironmentVariable("KIVARO_ANSWERS");
    // Splitting an empty string would give one empty answer instead of none. Empty items inside
    // the list are kept: "a,,b" holds three, and the file dialogs take the middle one as a cancel.
    queue.items = all.isEmpty() ? QStringList() : all.split(u',');
    queue.next = 0;
    queue.loaded = true;
  }
  return queue;
}

// Takes one answer per box. Once the list is used up the box's default button is the result, so a
// run doesn't stop to wait.
int HeadlessMessageBox(const QString& text, int flags, const QString& title) {
  PrintLine(HeadlessLine(title, text));
  std::optional<QString> word = TakeAnswer();
  return word ? MessageBoxAnswer(*word, flags) : MessageBoxDefault(flags);
}

bool g_windowsOnDemand = false;

}  // namespace

void SetWindowsOnDemand(bool onDemand) { g_windowsOnDemand = onDemand; }

// Qt's forms need a widget application; without one (and where none is made
// on demand) the headless form answers.
bool CanShowDialogs() { return !IsHeadless() && (WindowsOpen() || g_windowsOnDemand); }

// The offscreen platform wins even when a display is set. Without it, a process counts as headless
// when both display variables are unset or empty.
bool IsHeadless() {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  qsizetype colon = platform.indexOf(':');  // "offscreen:option=value"
  if (colon >= 0) platform.truncate(colon);
  if (platform.trimmed() == "offscreen") return true;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Flushed at once so that a reader on a pipe sees the line before the program goes on.
void PrintLine(const QString& line) {
  QByteArray bytes = line.toUtf8();
  bytes.append('\n');
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

// Line feeds become a backslash and an "n", which keeps a message on one line: title "T" with "a"
// and "b" on two lines gives T, a tab, then a\nb.
QString HeadlessLine(const QString& title, const QString& text) {
  QString body = ToLfLineEnds(text);
  body.replace(u'\n', QStringLiteral("\\n"));
  return title + u'\t' + body;
}

// No value means the list is used up; an empty string is an answer that was given as empty. The
// callers treat the two differently.
std::optional<QString> TakeAnswer() {
  AnswerQueue& queue = Answers();
  if (queue.next >= queue.items.size()) return std::nullopt;
  return queue.items[queue.next++];
}

// The environment is read again at the next use, and reading starts from the first answer.
void ReloadAnswers() { Answers().loaded = false; }

QVector<int> MessageBoxButtons(int flags) {
  switch (flags & MbButtonsMask) {
    case MbOkCancel: return {IdOk, IdCancel};
    case MbAbortRetryIgnore: return {IdAbort, IdRetry, IdIgnore};
    case MbYesNoCancel: return {IdYes, IdNo, IdCancel};
    case MbYesNo: return {IdYes, IdNo};
    case MbRetryCancel: return {IdRetry, IdCancel};
    default: return {IdOk};
  }
}

int MessageBoxDefault(int flags) {
  const QVector<int> ids = MessageBoxButtons(flags);
  // The default button's number sits in bits 8 and up: 0x100 gives index 1, which is No in a
  // Yes/No box. An index beyond the buttons falls back to the first.
  qsizetype index = (flags & MbDefButtonMask) >> 8;
  return index < ids.size() ? ids[index] : ids[0];
}

// A word that fits none of this box's buttons gives the default, so "OK" answers a Yes/No box with
// its default button.
int MessageBoxAnswer(const QString& word, int flags) {
  const QString w = word.trimmed();
  for (int id : MessageBoxButtons(flags))
    if (w.compare(QString::fromUtf16(RowOf(id).word), Qt::CaseInsensitive) == 0) return id;
  return MessageBoxDefault(flags);
}

int MessageBox(const QString& text, int flags, const QString& title) {
  if (!CanShowDialogs()) return HeadlessMessageBox(text, flags, title);
  return DesktopMessageBox(text, flags, title);
}

bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) {
  if (!CanShowDialogs()) {
    PrintLine(HeadlessLine(title, prompt));
    std::optional<QString> item = TakeAnswer();
    // Just this exact word cancels. A used-up list accepts with an empty text, and `defaultText`
    // plays no part headless.
    if (item && *item == u"キャンセル") return false;
    answer = item.value_or(QString());
    return true;
  }
  return DesktopInputBox(prompt, title, defaultText, answer);
}

bool OpenFileDialog(const QString& title, const QString& filter, const QString& folder, QString& path) {
  if (!CanShowDialogs()) {
    std::optional<QString> item = TakeAnswer();
    if (!item || item->isEmpty()) return false;
    // The answer is passed on as written, without a check that the file exists.
    path = *item;
    return true;
  }
  return DesktopOpenFileDialog(title, filter, folder, path);
}

namespace {

// The question before a save replaces a file or an open makes one; いいえ cancels.
bool ConfirmChoice(const FileDialogRequest& r, const QString& path) {
  // At most one question is asked per path. It goes through MessageBox, so headless it uses up the
  // next answer: "a.txt,はい" saves over an existing a.txt when the overwrite prompt is on.
  const bool exists = QFileInfo::exists(ToFsPath(path));
  if (r.save && exists && (r.flags & OfnOverwritePrompt))
    return MessageBox(path + QStringLiteral("は既に存在します。\r\n上書きしますか？"), MbYesNo | MbIconExclamation,
                      QStringLiteral("名前を付けて保存")) == IdYes;
  if (!r.save && !exists && (r.flags & OfnCreatePrompt))
    return MessageBox(path + QStringLiteral("は存在しません。\r\n作成しますか？"), MbYesNo | MbIconQuestion,
                      QStringLiteral("開く")) == IdYes;
  return true;
}

// In a multiple choice one answer holds several names parted by bars. One name that breaks a rule
// refuses the whole choice, and relative names start from the requested folder or else the current
// one.
bool HeadlessFileDialog(const FileDialogRequest& r, QStringList& paths) {
  std::optional<QString> item = TakeAnswer();
  if (!item || item->isEmpty()) return false;
  const bool multi = !r.save && (r.flags & OfnAllowMultiSelect);
  const QStringList names = multi ? item->split(u'|', Qt::SkipEmptyParts) : QStringList{*item};
  const QDir base(IsFileSystemName(r.folder) && !r.folder.isEmpty() ? ToFsPath(r.folder) : QDir::currentPath());
  QStringList chosen;
  for (const QString& name : names) {
    if (!IsFileSystemName(name)) return false;
    const QString path = QDir::cleanPath(base.absoluteFilePath(ToFsPath(name)));
    const QFileInfo info(path);
    if (!r.save && (r.flags & OfnFileMustExist) && !info.isFile()) return false;
    if ((r.flags & OfnPathMustExist) && !info.dir().exists()) return false;
    chosen << path;
  }
  // Reached with no names when a multiple answer holds nothing but bars.
  if (chosen.isEmpty()) return false;
  paths = chosen;
  return true;
}

}  // namespace

bool FileDialog(const FileDialogRequest& request, QStringList& paths) {
  // Collected apart from `paths`, so the caller's list stays as it was if the dialog or one of the
  // confirmations is refused.
  QStringList chosen;
  const bool ok = CanShowDialogs() ? DesktopFileDialog(request, chosen) : HeadlessFileDialog(request, chosen);
  if (!ok) return false;
  for (const QString& path : chosen)
    if (!ConfirmChoice(request, path)) return false;
  paths = chosen;
  return true;
}

// Turns pairs of description and pattern into Qt's form: "Text|*.txt;*.log|All|*" becomes "Text
// (*.txt *.log);;All (*)". Empty parts at the end are dropped first, so a closing bar adds no
// entry.
QString QtFileFilter(const QString& filter) {
  QStringList parts = filter.split(u'|');
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  QStringList entries;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    QStringList globs = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString& g : globs) g = g.trimmed();
    globs.removeAll(QString());
    // A description without a usable pattern matches all files.
    if (globs.isEmpty()) globs << QStringLiteral("*");
    entries << parts[i] + QStringLiteral(" (") + globs.join(u' ') + u')';
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace kiv
