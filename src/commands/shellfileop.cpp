// ShellFileOp: the shell's copy, move, delete and rename on our own file
// layer, with the shell's questions (overwrite, move to the trash) and its
// error windows as message boxes. すぐ in the verb silences the questions.
#include <QDir>

#include "commands/files.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/protection.h"
#include "engine/textkit.h"
#include "platform/dialogs.h"
#include "platform/fileops.h"
#include "platform/textfile.h"

namespace kiv {

namespace {

const QString kShellTitle = QStringLiteral("ファイルの操作");

struct ShellRequest {
  qint16 operation = 0;
  QStringList sources;  // what the source names, wildcards expanded
  QString source;       // as evaluated, with its folder
  QString dest;
  bool silent = false;
};

QString InCurrentFolder(const QString& path) {
  return FolderOf(path).isEmpty() ? AddBackslash(QDir::currentPath()) + path : path;
}

QString JoinName(const QString& folder, const QString& name) { return AddBackslash(ToFsPath(folder)) + name; }

QString Absolute(const QString& path) { return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(ToFsPath(path))); }

// The shell names the entry it stopped at and why; `what` holds %1 for the name.
void ShowShellError(const QString& what, const FileFailure& failure) {
  MessageBox(QString(what).replace(QStringLiteral("%1"), FileNameOf(failure.Path)) + QStringLiteral("\r\n") +
                 SystemErrorText(failure.Code),
             MbOk | MbIconStop, kShellTitle);
}

bool AskYesNo(const QString& question, const QString& title) {
  return MessageBox(question, MbYesNo | MbIconExclamation, title) == IdYes;
}

OverwriteQuestion OverwriteAsk(bool silent) {
  if (silent) return {};
  return [](const QString& target) {
    return AskYesNo(QStringLiteral("「") + FileNameOf(target) + QStringLiteral("」は既にあります。\r\n上書きしますか？"),
                    QStringLiteral("ファイルの上書きの確認"));
  };
}

bool AskTrash(const QStringList& entries) {
  const QString question =
      entries.size() == 1
          ? QStringLiteral("「") + FileNameOf(entries.first()) + QStringLiteral("」をごみ箱に移動しますか？")
          : QStringLiteral("これらの ") + QString::number(entries.size()) + QStringLiteral(" 個の項目をごみ箱に移動しますか？");
  return AskYesNo(question, QStringLiteral("ファイルの削除"));
}

// Copy and move: into an existing folder, into a folder made for several
// sources, or onto a new name (its folder made when missing).
void CopyOrMove(const ShellRequest& r) {
  const bool move = r.operation == ShellMove;
  const QString action = move ? QStringLiteral("「%1」を移動できません。") : QStringLiteral("「%1」をコピーできません。");
  QString dest = r.dest.isEmpty() ? QDir::currentPath() : r.dest;
  const bool into = IsFolderPath(dest) || r.sources.size() > 1 || HasWildcard(r.source) || dest.endsWith(u'/') ||
                    dest.endsWith(u'\\');
  FileFailure failure;
  if (!MakeFolder(into ? dest : FolderOf(ToFsPath(Absolute(dest))), true, failure)) return ShowShellError(action, failure);
  const OverwriteQuestion ask = OverwriteAsk(r.silent);
  for (const QString& from : r.sources) {
    const QString to = into ? JoinName(dest, FileNameOf(from)) : dest;
    if (Absolute(to) == Absolute(from)) {
      failure.Set(EEXIST, from);
      return ShowShellError(action, failure);
    }
    const bool ok = move ? MoveEntry(from, to, ask, failure) : CopyEntry(from, to, ask, failure);
    if (!ok) return ShowShellError(action, failure);
  }
}

void DeleteEntries(const ShellRequest& r, bool toTrash) {
  if (toTrash && !r.silent && !AskTrash(r.sources)) return;
  FileFailure failure;
  for (const QString& path : r.sources) {
    const bool ok = toTrash ? MoveEntryToTrash(path, failure) : RemoveEntry(path, failure);
    if (!ok) return ShowShellError(QStringLiteral("「%1」を削除できません。"), failure);
  }
}

// The new name stays in the source's folder; a name that would leave it
// (empty, "." or "..") is refused.
void RenameSource(const ShellRequest& r) {
  FileFailure failure;
  const QString name = FileNameOf(r.dest);
  if (r.sources.size() != 1 || name.isEmpty() || name == u"." || name == u"..") {
    failure.Set(EINVAL, r.sources.size() == 1 ? r.sources.first() : r.source);
    return ShowShellError(QStringLiteral("「%1」の名前を変更できません。"), failure);
  }
  const QString& from = r.sources.first();
  if (!RenameEntry(from, FolderOf(from) + name, failure)) ShowShellError(QStringLiteral("「%1」の名前を変更できません。"), failure);
}

}  // namespace

bool FileWriteAllowed() { return KIV().PermissionCheckOff || CheckPermission(PermFileWrite); }

void ShellFileOp(StatementRecord& rec, qint16& operation, QString& sourceText, QString& destText) {
  if (!FileWriteAllowed()) return;
  ShellRequest r;
  r.operation = operation;
  r.silent = rec.Verb.contains(QStringLiteral("すぐ"));
  // 「すぐに削除」: its に was taken for the destination particle
  if (destText == QStringLiteral("すぐ")) {
    RaiseErrorText(QStringLiteral("「すぐに%1」を「すぐ%1」へ変更してください。"), 48, IconExclamation, rec.Verb);
    return;
  }
  r.source = InCurrentFolder(EvalValue(sourceText));
  r.dest = EvalValue(destText);
  r.sources = MatchSourceEntries(r.source);
  if (r.sources.isEmpty()) {
    RaiseError(201, IconStop, r.source);
    return;
  }
  switch (operation) {
    case ShellCopy:
      if (!r.dest.isEmpty()) r.dest = InCurrentFolder(r.dest);
      CopyOrMove(r);
      break;
    case ShellMove:
      if (r.dest == QStringLiteral("ごみ箱")) DeleteEntries(r, true);
      else CopyOrMove(r);
      break;
    case ShellDelete:
      if (r.silent) {
        // plain files go at once, past the trash; anything else through the shell
        const QStringList files = MatchSourceEntries(r.source, true);
        if (!files.isEmpty()) {
          for (const QString& f : files) {
            FileFailure ignored;
            RemoveEntry(f, ignored);
          }
          return;
        }
      }
      DeleteEntries(r, !r.silent);
      break;
    case ShellRename:
      RenameSource(r);
      break;
    default:
      break;
  }
}

}  // namespace kiv
