// Variables in three scopes (local, file, global), cells and dictionary entries.
#pragma once
#include <QString>

#include "engine/core.h"
#include "engine/engine.h"

namespace kiv {

struct ShapeInfo;

// The variable entry of a plain name, searched local, file, global; none when absent.
xxCmdData* FindVariable(const QString& name);
// The same with the name's key already folded (the evaluator caches keys).
xxCmdData* FindVariableByKey(const QString& key);
// `cache` (optional) remembers where the name was found in the file and global scopes.
QString GetVariableByKey(const QString& key, const QString& name, bool& notFound, const QString& index,
                         VarCache* cache = nullptr);
// GetVariableByKey read as a number (`numeric`: ParseNumeric of the value gave
// `out`), without making the text of a cell or entry where the variable's text
// holds it as it reads; false, nothing evaluated, when there is no such variable.
bool GetVariableNumberByKey(const QString& key, const QString& name, const QString& index, VarCache& cache,
                            bool& numeric, double& out);
// The shape of an index of one part (a cell of a list), or null: the part a
// counter may name, for CounterCellNumber.
Shared<const ShapeInfo> OneCellIndexShape(const QString& index);
// The cell of the list `var` that `counter` (the variable an index of one
// word names) holds the number of, read as a number where the counter holds a
// whole number alone and the cell was written as a whole number: nothing
// evaluated, no text read. False: GetVariableNumberByKey reads it.
bool CounterCellNumber(const xxCmdData& var, const xxCmdData* counter, double& out);
// The same cell read as text where it holds no escape: its characters as the
// list stores them (valid until the list changes). False: the general way reads it.
bool CounterCellView(const xxCmdData& var, const xxCmdData* counter, QStringView& out);
// 「ＡのＢ」 read as a number (`numeric`: the entry's value is one, in `out`)
// where Ａ, the head of its last 「の」, is a variable: Read, or Absent when the
// dictionary has no such entry (its key was evaluated). NoHead: nothing was
// evaluated, the name is read the general way.
enum class EntryNumber { Read, Absent, NoHead };
EntryNumber GetEntryNumber(const QString& name, bool& numeric, double& out);
// Reads a variable, its cell (index "i" or "i,j") or its dictionary entry.
QString GetVariable(const QString& name, bool& notFound, const QString& index = QString());
// Assigns to a variable, a cell 「名前（i,j）」 or a dictionary entry 「ＡのＢ」.
void SetVariable(const QString& name, QString& value);
// SetVariable of a number's text; a list cell takes it without a text of its own.
void SetVariableNumber(const QString& name, double number);
// Ends the command whose value is no number.
[[noreturn]] void FailNotANumber();
// The whole text read as a number; a text that is no number ends the command.
double WholeNumberOf(const QString& text);
// The variable's number, or 0 for a variable that is empty or does not exist;
// a value that is no number ends the command.
double CurrentNumberOf(const QString& name);
// SetVariableNumber(name, CurrentNumberOf(name) + amount).
void IncreaseVariable(const QString& name, double amount);
// FindVariableByKey through a remembered lookup.
xxCmdData* FindVariableLooked(const QString& key, VarCache& cache);
inline xxCmdData* FindVariableCached(const QString& key, VarCache& c) {
  const KIVEngine& e = KIV();
  const NameTable* locals = e.LocalVariables.get();
  if (c.generation == NameTable::Generation && c.locals == locals && c.module == e.CurrentModule) return c.var;
  // a local found where it was found last (a call's frame holds its
  // parameters in the same order every time)
  if (locals)
    if (xxCmdData* v = locals->AtSlotWithKey(c.localSlot, key)) return v;
  return FindVariableLooked(key, c);
}
// FindVariableCached for a name that is mostly absent from a procedure's
// frame (a procedure's name, an argument text): an answer found absent in a
// frame of the same keys, with no table changed since, stands without a call.
inline xxCmdData* FindVariableCachedAbsent(const QString& key, VarCache& c) {
  const KIVEngine& e = KIV();
  const NameTable* locals = e.LocalVariables.get();
  if (c.generation == NameTable::Generation && c.module == e.CurrentModule &&
      (c.locals == locals || (locals && c.localSlot < 0 && c.layout && locals->Layout() == c.layout))) {
    c.locals = locals;
    return c.var;
  }
  return FindVariableCached(key, c);
}
// Assigns to a plain name (no index, no の) whose key is already folded.
void SetPlainVariable(const QString& key, const QString& name, const QString& value);
// The same with a number: its text form is stored and the number kept beside it.
void SetPlainNumber(const QString& key, const QString& name, double number, VarCache* cache = nullptr);
// SetVariable(name, old + piece), where `old` is the variable's text read
// before `piece` was evaluated: a plain variable that still holds it grows in
// place (the caller's copy is let go).
void AppendVariable(const QString& name, QString& old, const QString& piece);
inline void SetVariable(const QString& name, const QString& value) { QString v = value; SetVariable(name, v); }

}  // namespace kiv
