// Commands on the values of variables: assignment and arithmetic, dictionary
// entries, sorting and pattern search.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "engine/core.h"

namespace kiv {

void CmdPut(StatementRecord& rec, EngineContext& ctx);
void CmdSwap(StatementRecord& rec, EngineContext& ctx);
void CmdIncrease(StatementRecord& rec, EngineContext& ctx);
void CmdDecrease(StatementRecord& rec, EngineContext& ctx);
void CmdCalc(StatementRecord& rec, EngineContext& ctx);
void CmdDictSave(StatementRecord& rec, EngineContext& ctx);

void CmdSort(StatementRecord& rec, EngineContext& ctx);
// Sorts keys[0..last] in the text order of 並び替え (case, kana type and width
// ignored; ties keep no particular order) and moves the permutation alongside.
void ShellSortText(int last, QStringList& keys, QVector<int>& permutation);

void CmdPatternMatch(StatementRecord& rec, EngineContext& ctx);
void CmdPatternSubmatch(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
