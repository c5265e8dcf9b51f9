// Compiled program files, packed executables and the protection setting.
#pragma once
#include <QString>

namespace kiv {

// The program text of a compiled (.kvx) file; reports its own failures.
QString ReadCompiledProgram(const QString& path);
// Extracts the files packed behind the executable; the path of the program among them.
QString ExtractWithProgress(const QString& executable);
void RemoveExtractedFiles();

}  // namespace kiv
