// The archive module's table (libkivarchive.so, on libarchive).
#pragma once
#include "platform/moduleentry.h"
#include "platform/archives.h"

namespace kiv {

struct ArchiveModule {
  QString (*DetectKind)(const QString& path);
  ArchiveReport (*Write)(const QString& archive, const QString& kind, const QString& filter, const QString& base,
                         const QStringList& entries);
  ArchiveReport (*Extract)(const QString& archive, const QString& folder, int& refused);
};

}  // namespace kiv
