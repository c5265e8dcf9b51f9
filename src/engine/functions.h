// The function table and calls of built-in functions.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

// Adds one entry per alias (names separated by ","); particles separated by ",".
// A count of 0 with particles becomes the number of "," in the particle text.
void RegisterCommand(NameTable& table, void* handler, const QString& names, int count,
                     const QString& particles = QString());
inline void RegisterFunction(NameTable& table, FunctionHandler handler, const QString& names, int count,
                             const QString& particles = QString()) {
  RegisterCommand(table, reinterpret_cast<void*>(handler), names, count, particles);
}

void RegisterFunctions(NameTable& table);
QString CallFunction(const QString& name, bool& notFound, const QString& args);
// Calls a function entry already looked up.
QString CallFunctionEntry(const xxCmdData& f, const QString& args);

// The function families, registered in this order; each theme file under
// src/functions/ defines its own.
void RegisterStringFunctions(NameTable& t);
void RegisterNumberFunctions(NameTable& t);
void RegisterDateFunctions(NameTable& t);
void RegisterRegexFunctions(NameTable& t);
void RegisterDialogFunctions(NameTable& t);
void RegisterTableSearchFunctions(NameTable& t);
void RegisterTableFunctions(NameTable& t);
void RegisterSettingsFunctions(NameTable& t);
void RegisterSystemFunctions(NameTable& t);
void RegisterFileReadFunctions(NameTable& t);
void RegisterPathFunctions(NameTable& t);
void RegisterListingFunctions(NameTable& t);
void RegisterHttpFunctions(NameTable& t);

}  // namespace kiv
