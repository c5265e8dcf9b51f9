// INI files: the file's own first section and key read, written, deleted;
// then a key and a section that the file lacks.
#include <QRegularExpression>

#include "fuzzhost.h"
#include "platform/inifile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzzhost::Bytes(data, size);
  const QString path = fuzzhost::PutFile(QStringLiteral("input.ini"), bytes);
  // names taken from the text as it reads in Latin-1, so the reads find something
  static const QRegularExpression names(QStringLiteral("\\[([^\\]\\r\\n]*)\\][^=]*?\\n\\s*([^=\\r\\n]*)="));
  const QRegularExpressionMatch m = names.match(QString::fromLatin1(bytes));
  const QString section = m.hasMatch() ? m.captured(1) : QStringLiteral("section");
  const QString key = m.hasMatch() ? m.captured(2) : QStringLiteral("key");
  QString value;
  kiv::IniReadString(path, section, key, value);
  kiv::IniWriteString(path, section, key, value + QStringLiteral("x"));
  kiv::IniWriteString(path, QStringLiteral("新しい節"), QStringLiteral("キー"), QStringLiteral("値"));
  kiv::IniReadString(path, section, key, value);
  kiv::IniDeleteKey(path, section, key);
  kiv::IniDeleteSection(path, section);
  kiv::IniReadString(path, QStringLiteral("新しい節"), QStringLiteral("キー"), value);
  return 0;
}
