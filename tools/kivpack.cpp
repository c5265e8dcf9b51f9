// kivpack: makes a packed executable, a copy of the engine with a program and
// its files behind it; the copy runs that program when started.
//
//   kivpack [-e ENGINE] -o OUTPUT PROGRAM [FILE | NAME=FILE]...
//
// ENGINE is the kivscript executable (default: the one beside kivpack). The
// program is stored as data.kiv (data.kvx for a compiled program) and every
// other file under its own file name, or under NAME when written NAME=FILE.
// The output must not be named kivscript, or it runs as the plain engine.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVector>
#include <cstdio>
#include <sys/stat.h>

#include "engine/program_formats.h"
#include "platform/textfile.h"

using namespace kiv;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kivpack [-e ENGINE] -o OUTPUT PROGRAM [FILE | NAME=FILE]...\n");
  return 2;
}

int Fault(const QString& what) {
  std::fprintf(stderr, "kivpack: %s\n", what.toLocal8Bit().constData());
  return 1;
}

QString EngineBesideMe() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) +
         QStringLiteral("/kivscript");
}

bool AddFile(const QString& argument, bool isProgram, QVector<PackedFile>& files, QString& fault) {
  QString name, path = argument;
  const qsizetype eq = argument.indexOf(u'=');
  if (eq > 0) {
    name = argument.left(eq);
    path = argument.mid(eq + 1);
  } else if (isProgram) {
    name = path.endsWith(QStringLiteral(".kvx"), Qt::CaseInsensitive) ? QStringLiteral("data.kvx")
                                                                       : QStringLiteral("data.kiv");
  } else {
    name = QFileInfo(path).fileName();
  }
  bool ok = false;
  PackedFile f{name, ReadFileBytes(path, &ok)};
  if (!ok) {
    fault = QStringLiteral("cannot read ") + path;
    return false;
  }
  files << f;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QString engine, output;
  QStringList inputs;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if ((a == QStringLiteral("-e") || a == QStringLiteral("-o")) && i + 1 < argc)
      (a == QStringLiteral("-e") ? engine : output) = QString::fromLocal8Bit(argv[++i]);
    else if (a.startsWith(u'-'))
      return Usage();
    else
      inputs << a;
  }
  if (output.isEmpty() || inputs.isEmpty()) return Usage();
  if (engine.isEmpty()) engine = EngineBesideMe();

  // an engine that is itself packed contributes only its image
  const qint64 imageEnd = OverlayOffset(engine);
  if (imageEnd == 0) return Fault(engine + QStringLiteral(" is not an engine executable"));
  bool ok = false;
  QByteArray image = ReadFileBytes(engine, &ok);
  if (!ok) return Fault(QStringLiteral("cannot read ") + engine);
  image.truncate(imageEnd);

  QVector<PackedFile> files;
  QString fault;
  for (qsizetype i = 0; i < inputs.size(); ++i)
    if (!AddFile(inputs[i], i == 0, files, fault)) return Fault(fault);

  if (!WriteFileAtomic(output, image + PackedBlock(files))) return Fault(QStringLiteral("cannot write ") + output);
  if (chmod(QFile::encodeName(output).constData(), 0755) != 0) return Fault(QStringLiteral("cannot make ") + output + QStringLiteral(" executable"));
  return 0;
}
