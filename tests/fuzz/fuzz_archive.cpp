// Archives: the kind detected, then every entry extracted into a folder two
// levels inside the scratch folder. An entry that lands beside that folder
// has escaped it: the target stops there.
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "fuzzhost.h"
#include "platform/archives.h"

namespace {

// The names a folder holds besides the expected ones.
QStringList Strays(const QString& folder, const QStringList& expected) {
  QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : expected) found.removeAll(name);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::ClearScratch();
  const QString scratch = fuzzhost::Scratch();
  const QString path = fuzzhost::PutFile(QStringLiteral("input.archive"), fuzzhost::Bytes(data, size));
  QDir().mkpath(scratch + QStringLiteral("box/out"));
  kiv::DetectArchiveKind(path);
  int refused = 0;
  kiv::ExtractArchive(path, scratch + QStringLiteral("box/out"), refused);
  const QStringList strays = Strays(scratch, {QStringLiteral("input.archive"), QStringLiteral("box")}) +
                             Strays(scratch + QStringLiteral("box"), {QStringLiteral("out")});
  if (!strays.isEmpty()) {
    std::fprintf(stderr, "extraction wrote outside its folder: %s\n", qPrintable(strays.join(u' ')));
    std::abort();
  }
  return 0;
}
