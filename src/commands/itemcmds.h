// The commands on the content of objects: items, texts and the clipboard.
#pragma once
#include "engine/core.h"

namespace kiv {

class KivObject;

void CmdAdd(StatementRecord& rec);
void CmdInsert(StatementRecord& rec);
void CmdPaste(StatementRecord& rec);
void CmdCut(StatementRecord& rec);
void CmdSelectAll(StatementRecord& rec);
void CmdEdit(StatementRecord& rec);
void CmdBack(StatementRecord& rec);

// コピー without a destination: a text object's selection, else the text itself.
void CopyToClipboard(StatementRecord& rec);
// 消せ of 「ＡのＮ」: item N of the object (list lines from 0, the rich
// controls' items from 1); nothing outside the list.
void EraseItem(KivObject* obj, const QString& numberText);
// 消せ of a text variable: だけ characters from the left, the right or a position.
void EraseVariableText(StatementRecord& rec);

// The message for a name that is neither a variable nor an object (挿入, 消せ).
void ReportNoVariableOrObject(const QString& name);

}  // namespace kiv
