// The registry: one store of our own, a tree of keys under seven roots, each
// key holding typed values, kept in a REGEDIT4 text file (code page 932).
//
// The file is $KIVARO_REGISTRY, or $XDG_CONFIG_HOME/kivaro/registry.reg
// (~/.config when XDG_CONFIG_HOME is unset). It is read when first needed and
// read again whenever another process has replaced it; every change is written
// at once through a temporary file and a rename. A file that cannot be parsed
// is never overwritten: reads then find nothing and writes fail.
//
// Key and value names compare without regard to letter case and keep the case
// they were created with. Names are held in their code page 932 form (as the
// ANSI registry calls see them), so what is stored reads back the same from the
// file. Sub-key paths use "\" between names; a trailing "\" is ignored; an empty
// path is the root itself.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace kiv {

enum RegRoot : int {
  RegNoRoot = 0,
  RegClassesRoot = 1,
  RegCurrentUser = 2,
  RegLocalMachine = 3,
  RegUsers = 4,
  RegPerformanceData = 5,
  RegCurrentConfig = 6,
  RegDynData = 7,
};

enum RegType : quint32 {
  RegTypeNone = 0,
  RegTypeString = 1,
  RegTypeExpandString = 2,
  RegTypeBinary = 3,
  RegTypeDword = 4,
  RegTypeMultiString = 7,
};

// "HKEY_CURRENT_USER" …; empty text for RegNoRoot or an unknown number.
QString RegRootName(int root);
// The root of a long name written exactly in upper case; RegNoRoot otherwise.
int RegRootFromName(const QString& name);

// A value as the registry holds it: its type and its bytes. Strings are their
// code page 932 bytes with a closing NUL; a DWORD is four bytes, low byte first.
struct RegValueData {
  quint32 Type = RegTypeNone;
  QByteArray Data;
};

class RegistryStore {
 public:
  explicit RegistryStore(QString filePath);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  const QString& FilePath() const;
  // Why the last failing call failed (an unreadable file, a malformed line …).
  QString LastError() const;

  bool KeyExists(int root, const QString& subKey);
  // Creates the key and the keys above it; true when it exists afterwards.
  bool CreateKey(int root, const QString& subKey);
  // False when the key or the value does not exist.
  bool ReadValue(int root, const QString& subKey, const QString& name, RegValueData& out);
  // Creates the key when needed; true when the value is stored in the file.
  // An empty name is the key's unnamed (default) value.
  bool WriteValue(int root, const QString& subKey, const QString& name, const RegValueData& value);
  bool DeleteValue(int root, const QString& subKey, const QString& name);
  // A key that has sub-keys is deleted only with withSubKeys; a root never.
  bool DeleteKey(int root, const QString& subKey, bool withSubKeys);
  // Value names in the order the values were created ("" for the unnamed one).
  bool ValueNames(int root, const QString& subKey, QStringList& names);
  // Sub-key names in the registry's order: sorted, letter case ignored.
  bool SubKeyNames(int root, const QString& subKey, QStringList& names);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The path of the user's store file, from the environment at this moment.
QString UserRegistryPath();
// The user's store; a change of KIVARO_REGISTRY takes effect at the next call.
RegistryStore& UserRegistry();

// --- per-application settings, under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>
// (a section may itself hold "\" and so name a deeper key). Values are strings.

QString AppSettingsKey(const QString& app, const QString& section);
// False when there is no such setting (value is then left alone).
bool ReadAppSetting(const QString& app, const QString& section, const QString& key, QString& value);
bool SaveAppSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one key of the section, or with an empty key the section and all below it.
bool DeleteAppSetting(const QString& app, const QString& section, const QString& key);

}  // namespace kiv
