// Reading settings: a registry value, an entry of the settings (INI) file or a
// per-application setting, chosen by the form of the key path; the settings
// file in use; the sub-keys and values of a registry key.
#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/reghelpers.h"
#include "engine/textkit.h"
#include "platform/registry.h"

namespace kiv {
namespace {

// Message 32 tells the user that a key text holding 「の」 must be quoted.
void RaiseBadKey() { RaiseError(32, IconExclamation); }

QString ReadRegistryForm(const QStringList& parts, const QString& defaultValue) {
  QString rootName, subKey, valueName;
  if (parts.size() < 2 || !SplitRegistryValuePath(parts[1], rootName, subKey, valueName)) {
    RaiseBadKey();
    return QString();
  }
  const int root = RootKeyOf(rootName);
  return RegRead(root, subKey, valueName, QString(), defaultValue);
}

QString ReadAppSettingForm(const QStringList& parts, const QString& defaultValue) {
  if (parts.size() < 2) Fail(QStringLiteral("no key"));
  QString value;
  if (!ReadAppSetting(QStringLiteral("Kivscript"), QStringLiteral("AppSettings\\") + parts[0], parts[1], value))
    return defaultValue;
  return value;
}

// 設定: レジストリの<key text>, 設定ファイルの<section>の<key>, or <application>の<key>.
void FnReadSetting(QString& result, QString& args) {
  QString keyPath, defaultValue;
  SplitArgs(args, false, {keyPath, defaultValue});
  defaultValue = EvalValue(defaultValue);
  const QStringList written = SplitTopLevel(keyPath, u"の", false);
  if (written.size() < 2) {
    RaiseError(35, IconStop);
    return;
  }
  const QString form = Trim(written[0]);
  const QStringList parts = SplitTopLevel(keyPath, u"の", true);
  if (form == QStringLiteral("レジストリ")) {
    result = ReadRegistryForm(parts, defaultValue);
  } else if (form == QStringLiteral("設定ファイル")) {
    if (parts.size() < 3) Fail(QStringLiteral("no key"));
    result = ReadIniString(parts[1], parts[2], KIV().SettingsFilePath, defaultValue);
  } else {
    result = ReadAppSettingForm(parts, defaultValue);
  }
}

void FnSettingsFilePath(QString& result, QString&) { result = KIV().SettingsFilePath; }

// The root and sub-key of a whole key text; false (message 32 shown) without "\".
bool KeyOfText(const QString& args, int& root, QString& subKey) {
  const QString text = EvalValue(args);
  QString rootName;
  if (!SplitRegistryKeyPath(text, rootName, subKey)) {
    RaiseBadKey();
    return false;
  }
  root = RootKeyOf(rootName);
  return true;
}

void FnRegSubKeyList(QString& result, QString& args) {
  int root = 0;
  QString subKey;
  if (!KeyOfText(args, root, subKey)) return;
  QStringList names = RegSubKeyNames(root, subKey);
  result = ArrayToList(names, u",");
}

void FnRegValueList(QString& result, QString& args) {
  int root = 0;
  QString subKey;
  if (!KeyOfText(args, root, subKey)) return;
  QStringList names = RegValueNames(root, subKey);
  result = ArrayToList(names, u",");
}

}  // namespace

void RegisterSettingsFunctions(NameTable& t) {
  RegisterFunction(t, FnReadSetting, QStringLiteral("設定"), 1, QStringLiteral("を,で"));
  RegisterFunction(t, FnSettingsFilePath, QStringLiteral("設定ファイル"), 0);
  RegisterFunction(t, FnRegSubKeyList, QStringLiteral("レジストリのサブキー一覧"), 0);
  RegisterFunction(t, FnRegValueList, QStringLiteral("レジストリの値一覧"), 0);
}

}  // namespace kiv
