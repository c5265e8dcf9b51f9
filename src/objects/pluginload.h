// Finding, loading and creating plug-in classes.
#pragma once
#include <QString>
#include <memory>

#include "objects/kivplugin.h"

namespace kiv {

// The folder a program's own libraries and plug-ins are looked for in: the
// private folder of a packed executable, else the program's folder ("/" ended);
// empty when the program has no file.
QString ProgramLibraryFolder();
// Loads the library a program names (see CmdCall); null when none is found.
void* OpenProgramLibrary(const QString& name);

// The engine as a plug-in sees it; one for the process.
IKivEngine* PluginEngine();

// A new object of the class text "Lib.Class"; none after the message (99 when
// refused or a .NET class, 606 when the library is not found, 603 when it
// lacks the class or is no plug-in of ours). 607 when it does not take the
// engine: the object is used all the same.
std::unique_ptr<IKivPlugin> CreatePlugin(const QString& classText);

}  // namespace kiv
