// 呼び出せ: calls a function of a shared library with the program's variables.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

// The folder a program's own libraries and plug-ins are looked for in: the
// private folder of a packed executable, else the program's folder ("/" ended);
// empty when the program has no file.
QString ProgramLibraryFolder();
// Loads the library a program names (see CmdCall); null when none is found.
void* OpenProgramLibrary(const QString& name);

// Calls the function with the named variables as its arguments and writes them
// back; the result in decimal, or empty text when no call was made or it failed.
QString CallDllFunction(void* function, const QString& argumentNames);

void CmdCall(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
