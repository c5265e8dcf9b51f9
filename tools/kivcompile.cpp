// kivcompile: writes a compiled program file (.kvx) from a program text file.
//
//   kivcompile PROGRAM [OUTPUT]
//
// OUTPUT defaults to PROGRAM with the extension .kvx. The compiled form is an
// encoding of the text, not a protection of it.
#include <QFileInfo>
#include <QString>
#include <cstdio>

#include "engine/program_formats.h"
#include "platform/textfile.h"

using namespace kiv;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kivcompile PROGRAM [OUTPUT]\n");
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  QString output = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (output.isEmpty()) {
    const QFileInfo info(input);
    output = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".kvx");
  }
  bool ok = false;
  const QString program = ReadProgramText(input, &ok);
  if (!ok) {
    std::fprintf(stderr, "kivcompile: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!WriteFileAtomic(output, EncodeCompiledProgram(program))) {
    std::fprintf(stderr, "kivcompile: cannot write %s\n", output.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
