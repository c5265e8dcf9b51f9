// The file and folder commands: the shell's copy, move, delete and rename
// (ShellFileOp) and the commands built on it.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

enum ShellOperation : qint16 { ShellCopy = 1, ShellMove = 2, ShellDelete = 3, ShellRename = 4 };

// The shell's file operation on the unevaluated source and destination texts,
// with its questions and error windows unless the verb holds すぐ.
void ShellFileOp(StatementRecord& rec, qint16& operation, QString& sourceText, QString& destText);

void CmdMove(StatementRecord& rec);
void CmdRename(StatementRecord& rec);
void CmdDelete(StatementRecord& rec);
void CmdSetFileAttributes(StatementRecord& rec);
void CmdBackup(StatementRecord& rec);
// コピー with a へ/に argument copies files; the other forms are the item commands'.
void CmdCopy(StatementRecord& rec);

// The file forms of 作れ: 「フォルダ…」 and 「ショートカット…」.
void MakeFolderForm(StatementRecord& rec);
void MakeShortcutForm(StatementRecord& rec);

// True when the guarded step may run: the gate is off or it allows the category.
bool FileWriteAllowed();

}  // namespace kiv
