// Commands on the values of variables: assignment and arithmetic, dictionary
// entries, sorting and pattern search.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "engine/core.h"

namespace kiv {

void CmdPut(StatementRecord& rec);
void CmdSwap(StatementRecord& rec);
void CmdIncrease(StatementRecord& rec);
void CmdDecrease(StatementRecord& rec);
void CmdCalc(StatementRecord& rec);
void CmdDictSave(StatementRecord& rec);

void CmdSort(StatementRecord& rec);
// Sorts keys[0..last] in the text order of 並び替え (case, kana type and width
// ignored; ties keep no particular order) and moves the permutation alongside.
void ShellSortText(int last, QStringList& keys, QVector<int>& permutation);

void CmdPatternMatch(StatementRecord& rec);
void CmdPatternSubmatch(StatementRecord& rec);

}  // namespace kiv
