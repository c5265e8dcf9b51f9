/*
 * Opens module libraries by short name and keeps each result for the life of the process.
 * ModuleTable finds a module's entry through ModuleSymbol, which gets the handle from OpenModule.
 * Two separate locks guard the two caches, and ModuleTable holds its own while OpenModule takes
 * the other.
 */
#include "platform/modules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <dlfcn.h>

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/platformhost.h"

namespace kiv {

namespace {

const ModuleHost& Host() {
  // Static because a module's entry keeps the pointer it is given.
  static const ModuleHost host{&PumpHostMessages, &FromCp932, &IsHeadless};
  return host;
}

// The folders a module may lie in: the engine's own, then the one it was
// built in (where the tests and tools built beside it find them).
QStringList ModuleFolders() {
  const QDir here = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absoluteDir();
  return {here.path(), QStringLiteral(KIVARO_MODULE_DIR)};
}

void* OpenModule(const char* name) {
  static QMutex lock;
  static QHash<QByteArray, void*> opened;
  QMutexLocker hold(&lock);
  const QByteArray key(name);
  if (auto it = opened.constFind(key); it != opened.constEnd()) return *it;
  void* handle = nullptr;
  const QString file = QStringLiteral("libkiv%1.so").arg(QString::fromLatin1(name));
  for (const QString& folder : ModuleFolders()) {
    const QString path = QDir(folder).filePath(file);
    if (!QFileInfo::exists(path)) continue;
    // A file that exists but does not load is passed over for the next folder.
    if ((handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))) break;
  }
  // A failure is stored as null, so it is not tried again.
  opened.insert(key, handle);
  return handle;
}

}  // namespace

void* ModuleSymbol(const char* name, const char* symbol) {
  void* handle = OpenModule(name);
  return handle ? dlsym(handle, symbol) : nullptr;
}

const void* ModuleTable(const char* name) {
  using Entry = const void* (*)(const ModuleHost*);
  static QMutex lock;
  static QHash<QByteArray, const void*> tables;
  QMutexLocker hold(&lock);
  const QByteArray key(name);
  if (auto it = tables.constFind(key); it != tables.constEnd()) return *it;
  const QByteArray symbol = "kiv_module_" + key;
  auto entry = reinterpret_cast<Entry>(ModuleSymbol(name, symbol.constData()));
  // The entry runs under the lock, which is not recursive, so it must not call ModuleTable itself.
  const void* table = entry ? entry(&Host()) : nullptr;
  tables.insert(key, table);
  return table;
}

}  // namespace kiv
