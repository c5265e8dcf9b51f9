// 呼び出せ: calls a function of a shared library with the program's variables.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

// Calls the function with the named variables as its arguments and writes them
// back; the result in decimal, or empty text when no call was made or it failed.
QString CallDllFunction(void* function, const QString& argumentNames);

void CmdCall(StatementRecord& rec);

}  // namespace kiv
