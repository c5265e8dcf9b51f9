#include "engine/program_files.h"

#include "engine/errors.h"

namespace kiv {

// Compiled files and packed executables are read by the loader of their own
// format; until it is part of this engine a compiled file cannot be opened.
QString ReadCompiledProgram(const QString& path) {
  RaiseError(201, IconStop, path);
  return QString();
}

QString ExtractWithProgress(const QString& executable) {
  (void)executable;
  return QString();
}

void RemoveExtractedFiles() {}

}  // namespace kiv
