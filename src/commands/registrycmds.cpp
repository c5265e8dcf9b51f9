// 設定 writes a registry value, a value of the settings file or one of the
// program's own settings; 関連づけ registers an extension with a program.
// 削除 reaches the same stores through the forms below.
#include "commands/deleteforms.h"

#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/protection.h"
#include "engine/reghelpers.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "platform/inifile.h"
#include "platform/registry.h"

namespace kiv {

namespace {

const QString OwnApplication = QStringLiteral("Kivscript");
QString OwnSection(const QString& section) { return QStringLiteral("AppSettings\\") + section; }

bool Allowed(int category) { return KIV().PermissionCheckOff || CheckPermission(category); }

int RegistryTypeOf(const QString& word) {
  if (word == u"バイナリ") return RegTypeBinary;
  if (word == u"数値") return RegTypeDword;
  if (word == u"複数行文字列") return RegTypeMultiString;
  if (word == u"展開可能な文字列") return RegTypeExpandString;
  return RegTypeString;
}

// 「レジストリの「ルート\キー\値の名前」」: the first "\" ends the root name,
// the last begins the value name.
void SetRegistryValue(const QString& target, const QString& value, const QString& typeWord) {
  if (!Allowed(PermRegistry)) return;
  const QStringList parts = SplitTopLevel(target, u"の", true);
  const QString path = parts.value(1);
  const qsizetype first = path.indexOf(u'\\');
  if (first < 0 || path.indexOf(u'\\', first + 1) < 0) {
    RaiseError(32, IconExclamation, QString());
    return;
  }
  QString rootName, subKey, valueName;
  SplitRegistryValuePath(path, rootName, subKey, valueName);
  const int root = RootKeyOf(rootName);
  if (!RegWriteTyped(root, subKey, valueName, value, RegistryTypeOf(typeWord)))
    RaiseError(26, IconExclamation, rootName.toUpper());
}

void SetIniValue(const QString& target, const QString& value) {
  if (!Allowed(PermFileWrite)) return;
  const QStringList parts = SplitTopLevel(target, u"の", true);
  const QString& file = KIV().SettingsFilePath;
  if (parts.size() != 3 || file.isEmpty()) {
    RaiseErrorText(QStringLiteral("設定に必要な情報が不足しています。"), 90, IconStop);
    return;
  }
  if (!IniWriteString(file, parts.at(1), parts.at(2), value)) RaiseError(39, IconStop);
}

// An empty value deletes the key, or without a key the whole section.
void SetOwnSetting(const QString& target, const QString& value) {
  const QStringList parts = SplitTopLevel(target, u"の", true);
  const QString section = OwnSection(parts.value(0));
  if (value.isEmpty()) {
    DeleteAppSetting(OwnApplication, section, parts.value(1));
    return;
  }
  if (parts.size() < 2) return;
  SaveAppSetting(OwnApplication, section, parts.at(1), value);
}

}  // namespace

void CmdSet(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  const QString value = EvalValue(rec.WoArg);
  const QString target = rec.HeArg;
  const QString store = SplitTopLevel(target, u"の", false).value(0);
  if (store == u"レジストリ") SetRegistryValue(target, value, de);
  else if (store == u"設定ファイル") SetIniValue(target, value);
  else SetOwnSetting(target, value);
}

// An extension keeps a program identifier it already has; a new one is the
// upper-cased extension followed by "File".
void CmdAssociate(StatementRecord& rec) {
  if (!Allowed(PermRegistry)) return;
  QString toshite = QStringLiteral("として"), de = QStringLiteral("で");
  BindParticlesVar(rec, {&toshite, &de});
  const QString description = EvalValue(toshite);
  const QString extension = EvalValue(rec.WoArg);
  const QString command = EvalValue(rec.HeArg);
  QString icon = EvalValue(de);
  if (icon.isEmpty()) icon = command;
  QString progId = RegRead(RegClassesRoot, u'.' + extension, QString(), QString(), QString());
  bool written = true;
  if (progId.isEmpty()) {
    progId = extension.toUpper() + QStringLiteral("File");
    written = RegWriteString(RegClassesRoot, u'.' + extension, QString(), progId);
  }
  written = written && RegWriteString(RegClassesRoot, progId, QString(), description);
  written = written && RegWriteString(RegClassesRoot, progId + QStringLiteral("\\shell\\open\\command"), QString(), command);
  written = written && RegWriteString(RegClassesRoot, progId + QStringLiteral("\\DefaultIcon"), QString(), icon);
  // a failed write went unnoticed before; the program is told now
  if (!written) RaiseError(26, IconExclamation, RegRootName(RegClassesRoot));
}

void DeleteRegistryForm(StatementRecord& rec) {
  if (!Allowed(PermRegistry)) return;
  const QString path = EvalValue(rec.WoArg.mid(6));
  QString rootName, subKey;
  if (!SplitRegistryKeyPath(path, rootName, subKey)) {
    rootName = path;
    subKey.clear();
  }
  const int root = RootKeyOf(rootName);
  if (!root) return;
  const bool whole = Trim(rec.HeArg) == u"完全";
  if (whole && !subKey.contains(u'\\')) {
    RaiseErrorText(QStringLiteral("このキーはシステムに影響を及ぼすため削除できません。\\n%1"), 16, IconStop, path);
    return;
  }
  if (!UserRegistry().DeleteKey(root, subKey, whole)) RaiseError(30, IconExclamation, path);
}

void DeleteIniForm(StatementRecord& rec) {
  if (!Allowed(PermFileWrite)) return;
  const QString rest = rec.WoArg.mid(7);
  const qsizetype no = InStrOutside(rest, u"の", 1);
  const QString& file = KIV().SettingsFilePath;
  bool ok = false;
  if (no > 0) ok = IniDeleteKey(file, EvalValue(rest.left(no - 1)), EvalValue(rest.mid(no)));
  else ok = IniDeleteSection(file, EvalValue(rest));
  if (!ok) RaiseError(39, IconStop);
}

void DeleteAssociation(StatementRecord& rec) {
  if (!Allowed(PermProcess)) return;
  const QString& what = rec.WoArg;
  const qsizetype no = what.indexOf(u'の');
  if (no < 0) return;
  const QString extension = EvalValue(what.left(no));
  const QString progId = RegRead(RegClassesRoot, u'.' + extension, QString(), QString(), QString());
  if (progId.isEmpty()) return;
  // the identifier's key always has shell\open\command below it, which a plain
  // deletion refuses: the association would stay
  UserRegistry().DeleteKey(RegClassesRoot, progId, true);
}

}  // namespace kiv
