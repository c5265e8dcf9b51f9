// 起動, 起動して待, 開け, 終了, アクティブ and the power commands on 「ウィンドウズ」.
#include "commands/processcmds.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QWidget>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/commands.h"
#include "engine/program_files.h"
#include "engine/protection.h"
#include "engine/restext.h"
#include "engine/statements.h"
#include "objects/channel.h"
#include "objects/objects.h"
#include "platform/processes.h"
#include "platform/x11keys.h"

namespace kiv {

namespace {

// The commands here that reach other programs, windows or the session pass this gate before they
// act.
bool ProcessAllowed() { return KIV().PermissionCheckOff || CheckPermission(PermProcess); }

const QString& Windows() {
  static const QString word = QStringLiteral("ウィンドウズ");
  return word;
}

// The programs of the name table that have a counterpart here; the others
// are not found.
QString LinuxProgramFor(const QString& commandLine) {
  // Splitting removes the quotes, so they have to be put back when the line is rebuilt.
  QStringList words = QProcess::splitCommand(commandLine);
  if (words.isEmpty()) return commandLine;
  // Only the bare program name matches, in any case; one written with a folder is passed on
  // unchanged.
  const QString first = words.first().toLower();
  QStringList choices;
  if (first == QStringLiteral("notepad.exe"))
    choices = {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "pluma", "xed", "leafpad", "featherpad"};
  else if (first == QStringLiteral("calc.exe"))
    choices = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"};
  else if (first == QStringLiteral("explorer.exe"))
    choices = {"xdg-open"};
  else
    return commandLine;
  // The first installed candidate wins, so the order of the lists is the order of preference.
  for (const QString& c : choices) {
    if (FindProgram(c).isEmpty()) continue;
    words[0] = c;
    // xdg-open needs something to open, so a bare explorer.exe shows the current folder.
    if (c == QStringLiteral("xdg-open") && words.size() == 1) words << QDir::currentPath();
    QStringList quoted;
    // Words with blanks are quoted again: notepad.exe "a b.txt" becomes gedit "a b.txt" where
    // gedit is the first one found.
    for (const QString& w : words) quoted << (w.contains(u' ') ? u'"' + w + u'"' : w);
    return quoted.join(u' ');
  }
  return words.first();  // none installed: reported as not found
}

// 起動's work; true when the program started (それ then holds its pid).
bool Launch(StatementRecord& rec) {
  if (!ProcessAllowed()) return false;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});  // the show state cannot be chosen here
  KIVEngine& e = KIV();
  // Kept apart from the substituted command line so that error messages show the program as the
  // statement named it.
  const QString command = EvalWithResNames(203, rec.WoArg);
  const LaunchResult r = LaunchProgram(LinuxProgramFor(command));
  switch (r.fault) {
    case LaunchFault::None:
      e.ResultValue = QString::number(r.pid);
      return true;
    case LaunchFault::NotFound:
      RaiseError(201, IconStop, command);
      return false;
    case LaunchFault::NotProgram:
      RaiseError(209, IconStop, command);
      return false;
    case LaunchFault::Other:
      RaiseError(999, IconStop, r.description);
      return false;
  }
  return false;
}

bool StopRequested() { return KIV().StopFlag; }

// Run repeatedly during a wait, so that windows keep responding and channel messages still arrive.
void WaitRound() {
  PumpMessages();
  if (ChannelIsOn()) ChannelPoll();
}

// Our own top-level window with exactly this title, else one beginning with it.
QWidget* OwnWindowTitled(const QString& title, bool prefix) {
  // All windows are tried for an exact title before any prefix counts, so "Note" picks a window
  // "Note" even if "Notebook" comes earlier.
  const QWidgetList all = QApplication::topLevelWidgets();
  for (QWidget* w : all)
    if (w->windowTitle() == title) return w;
  // Every title begins with the empty text, hence the check that keeps an empty title from
  // matching some arbitrary window.
  if (prefix)
    for (QWidget* w : all)
      if (!title.isEmpty() && w->windowTitle().startsWith(title)) return w;
  return nullptr;
}

// The power commands: only on the bare word ウィンドウズ, after the permission.
void PowerCommand(StatementRecord& rec, int code, bool removeExtracted) {
  if (rec.WoArg != Windows()) return;
  if (!ProcessAllowed()) return;
  // The extracted files go before the power command, since the program may not survive it.
  if (removeExtracted) RemoveExtractedFiles();
  ExitWindowsAs(code);
}

}  // namespace

// An unknown code does nothing. The hexadecimal cases 0x16 and 0x32 are 22 and 50.
void ExitWindowsAs(int code) {
  switch (code) {
    case 0: RunPowerCommand(QStringLiteral("logoff"), false); break;
    case 2: RunPowerCommand(QStringLiteral("reboot"), false); break;
    case 9: RunPowerCommand(QStringLiteral("poweroff"), false); break;
    case 13: RunPowerCommand(QStringLiteral("poweroff"), true); break;
    case 0x16: RunPowerCommand(QStringLiteral("suspend"), false); break;
    case 0x32: RunPowerCommand(QStringLiteral("hibernate"), false); break;
    default: break;
  }
}

void CmdLaunch(StatementRecord& rec) { Launch(rec); }

void CmdLaunchAndWait(StatementRecord& rec) {
  if (!Launch(rec)) return;
  // Launch has just left the pid in それ, so nothing may overwrite the result between the two calls.
  // The stop flag is passed along for the wait to consult.
  WaitForProcess(KIV().ResultValue.Text().toLongLong(), StopRequested, WaitRound);
}

void CmdOpen(StatementRecord& rec) {
  if (!ProcessAllowed()) return;
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  const QString verb = de.isEmpty() ? QStringLiteral("Open") : EvalValue(de);
  const QString file = EvalValue(rec.WoArg);
  // The file is evaluated before this check because the message quotes it in the corrected
  // wording.
  if (rec.Verb.startsWith(QStringLiteral("エクセル"))) {
    RaiseErrorText(QStringLiteral("Kivaroには「エクセル開く」という命令はありません。\n正しくは、\n"
                                  "エクセルの「%1」を開く\nとしてください。").arg(file),
                   2011, IconStop);
    return;
  }
  const QString v = verb.toLower();
  // Other verbs end silently. The three accepted ones all open the file the same way.
  if (v != QStringLiteral("open") && v != QStringLiteral("edit") && v != QStringLiteral("explore")) return;
  bool missing = false;
  OpenWithDesktop(file, &missing);
  if (!missing) return;
  // A missing file is tried once more from the current folder, unless a colon in second place
  // marks a drive path such as C:\x; that one goes straight to the error.
  if (file.mid(1, 1) != QStringLiteral(":")) OpenWithDesktop(QDir::current().filePath(file), &missing);
  if (missing) RaiseError(201, IconStop, file);
}

void CmdEnd(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (rec.WoArg.isEmpty()) {
    // Only raises the flag; nothing is closed here.
    e.StopFlag = true;
    return;
  }
  if (rec.WoArg == Windows()) {
    // Handled before the permission check below because PowerCommand makes its own.
    PowerCommand(rec, 9, true);
    return;
  }
  if (!ProcessAllowed()) return;
  const QString title = EvalValue(rec.WoArg);
  // Closing needs the exact title, so that a mere beginning cannot close the wrong window.
  if (QWidget* w = OwnWindowTitled(title, false)) {
    // Queued, so the window closes from the event loop and not in the middle of this statement.
    QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
    return;
  }
  if (CloseOtherWindow(FindOtherWindow(title, false, true))) return;
  RaiseErrorText(title + QStringLiteral("というソフトは見つかりません。"), 999, IconStop);
}

void CmdReboot(StatementRecord& rec) { PowerCommand(rec, 2, true); }
// Suspend and hibernate keep the extracted files, because the program goes on running after
// waking.
void CmdStandby(StatementRecord& rec) { PowerCommand(rec, 0x16, false); }
void CmdHibernate(StatementRecord& rec) { PowerCommand(rec, 0x32, false); }
void CmdLogoff(StatementRecord& rec) { PowerCommand(rec, 0, true); }

void CmdForceShutdown(StatementRecord& rec) {
  // The permission is checked before the word here, the reverse of PowerCommand.
  if (!ProcessAllowed()) return;
  if (rec.WoArg != Windows()) return;
  RemoveExtractedFiles();
  ExitWindowsAs(13);
}

void CmdActivate(StatementRecord& rec) {
  if (!ProcessAllowed()) return;
  const QString title = EvalValue(rec.WoArg);
  // A beginning of the title is enough here, since raising a window loses nothing.
  if (QWidget* w = OwnWindowTitled(title, true)) {
    w->raise();
    w->activateWindow();
    return;
  }
  // Unlike 終了, this raises no error of its own when no window has the title.
  ActivateOtherWindow(FindOtherWindow(title, false));
}

}  // namespace kiv
