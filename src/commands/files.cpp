// 移動, 変更, 削除, ファイル属性変更, バックアップ, the file forms of 作れ and
// the file step of コピー.
#include <QDir>

#include "commands/deleteforms.h"
#include "commands/files.h"
#include "commands/itemcmds.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/restext.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "functions/listings.h"
#include "functions/paths.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "objects/textops.h"
#include "platform/fileops.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// A refused permission ends the command before the path is evaluated. A failed removal is reported
// with the path and the system's own text for the error code.
void RemoveFolderForm(const QString& pathText) {
  if (!FileWriteAllowed()) return;
  const QString path = EvalValue(pathText);
  FileFailure failure;
  if (!RemoveEmptyFolder(path, failure)) RaiseError(211, IconStop, path + QStringLiteral("\r\n") + SystemErrorText(failure.Code));
}

// ShellFileOp takes its arguments by non-const reference, so it gets copies and the statement
// keeps its own texts.
void RunShell(StatementRecord& rec, qint16 operation) {
  QString source = rec.WoArg, dest = rec.HeArg;
  ShellFileOp(rec, operation, source, dest);
}

}  // namespace

void CmdMove(StatementRecord& rec) { RunShell(rec, ShellMove); }
void CmdRename(StatementRecord& rec) { RunShell(rec, ShellRename); }

void CmdCopy(StatementRecord& rec) {
  // The へ/に argument alone decides between clipboard and files.
  if (rec.HeArg.isEmpty()) {
    CopyToClipboard(rec);
    return;
  }
  RunShell(rec, ShellCopy);
}

// The forms of 削除 are tried in this order on the を text as written.
void CmdDelete(StatementRecord& rec) {
  const QString& what = rec.WoArg;
  // フォルダ has four characters, so the fifth must be blank or missing. A name such as フォルダ1
  // therefore falls through to the later forms, and the path begins after the blank.
  if (Trim(what.left(5)) == QStringLiteral("フォルダ")) {
    RemoveFolderForm(what.mid(5));
    return;
  }
  if (what.startsWith(QStringLiteral("レジストリの"))) {
    DeleteRegistryForm(rec);
    return;
  }
  if (what.startsWith(QStringLiteral("設定ファイルの"))) {
    DeleteIniForm(rec);
    return;
  }
  if (what.endsWith(QStringLiteral("関連付け")) || what.endsWith(QStringLiteral("関連づけ"))) {
    DeleteAssociation(rec);
    return;
  }
  // FindObject gets a copy because it may change the text, while the record's text is still needed
  // for the file deletion.
  QString text = what;
  qsizetype posOfNo = -1;
  KivObject* obj = FindObject(text, true, false, posOfNo);
  // Only a text that names no object is taken as files to delete.
  if (!obj) {
    RunShell(rec, ShellDelete);
    return;
  }
  // An object of that name wins over a file: a text object loses its selected text, and any other
  // object is left alone.
  if (IsTextObj(obj)) ClearSelection(obj);
}

void CmdSetFileAttributes(StatementRecord& rec) {
  qint16 attributes = 0;
  // A literal 0 skips the evaluation and leaves no attribute set, which clears read-only below.
  if (rec.HeArg != QStringLiteral("0")) {
    if (!ToInt16(ToNumber(EvalWithResNames(204, rec.HeArg)), attributes)) return;
    // -1 has every bit set and would pass as read-only, so it is refused with a message first.
    if (attributes == -1) {
      RaiseError(40, IconExclamation, QStringLiteral("取得したい属性"), rec.HeArg);
      return;
    }
  }
  if (!FileWriteAllowed()) return;
  FileFailure ignored;
  // Of the whole number only the read-only bit is used. A failure is not reported.
  SetReadOnly(EvalValue(rec.WoArg), (attributes & FileAttrReadOnly) != 0, ignored);
}

// Copies what is missing or older at the target; nothing at the target is deleted.
void CmdBackup(StatementRecord& rec) {
  if (!FileWriteAllowed()) return;
  QString source = EvalValue(rec.WoArg);
  // The closing backslash marks the source as a folder, so that FolderOf yields that folder and
  // not its parent.
  if (IsFolderPath(source)) source = AddBackslash(source);
  const QString base = FolderOf(source);
  const QString target = AddBackslash(EvalValue(rec.HeArg));
  // The listed names are joined to both base and target, so they must be relative to base.
  const QStringList files = ListFilesDeep(source, 0, false);
  const qsizetype n = files.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QString s = base + files[i], t = target + files[i];
    // A failure is confined to its own file: the return inside leaves only this step, and the loop
    // goes on with the next name.
    SkipFailure([&] {
      FileFailure failure;
      // the whole missing folder path, so that nested trees arrive whole
      if (!MakeFolder(FolderOf(t), true, failure)) return;
      // Equal times count as up to date, so a second run straight after the first copies only what
      // changed in between.
      if (KindOfEntry(t) != EntryKind::File || ModifiedAt(s) > ModifiedAt(t)) CopyEntry(s, t, {}, failure);
    });
    // Progress runs from 0 to n - 1, also for files that were skipped or failed. It is guarded
    // separately so that a failing notification does not stop the backup.
    if (KIV().ProgressOn) SkipFailure([&] { NotifyProgress(i, n - 1); });
  }
}

void MakeFolderForm(StatementRecord& rec) {
  if (!FileWriteAllowed()) return;
  FileFailure ignored;
  // The path follows the four characters of フォルダ. Unlike the backup, this does not ask for the
  // whole missing path to be made.
  MakeFolder(EvalValue(rec.WoArg.mid(4)), false, ignored);
}

// 「「target args」のショートカット「link」をアイコンで作る」: a desktop entry
// under the link's name with ".lnk".
void MakeShortcutForm(StatementRecord& rec) {
  QString toshite = QStringLiteral("として"), no = QStringLiteral("の"), de = QStringLiteral("で");
  BindParticlesVar(rec, {&toshite, &no, &de});
  if (!FileWriteAllowed()) return;
  // The link's name follows the seven characters of ショートカット.
  QString link = EvalValue(rec.WoArg.mid(7));
  const QString iconSpec = EvalValue(de);
  const QString target = EvalValue(no);
  QString targetPath = target, arguments;
  // The position counts from 1, and 0 means no blank. For "a.exe /x" it is 6, which gives "a.exe"
  // and "/x"; a blank inside quotes does not split the path.
  if (const qsizetype blank = InStrUnquoted(target, u" ")) {
    targetPath = target.left(blank - 1);
    arguments = target.mid(blank);
  }
  QString iconFile;
  qint32 iconIndex = 0;
  if (!iconSpec.isEmpty()) {
    SplitQuoted(iconSpec, u",", {iconFile, iconIndex});
  } else {
    // Without an icon the target supplies its own. The quotes are taken off targetPath itself, so
    // the shortcut gets the bare path too.
    StripPair(targetPath, u'"', u'"');
    iconFile = targetPath;
  }
  // The ending is compared in lower case, so "A.LNK" does not get a second one.
  if (link.right(4).toLower() != QStringLiteral(".lnk")) link += QStringLiteral(".lnk");
  if (!CreateShortcut(link, targetPath, FolderOf(link), arguments, iconFile, iconIndex, 0, 0))
    RaiseError(212, IconStop);
}

}  // namespace kiv
