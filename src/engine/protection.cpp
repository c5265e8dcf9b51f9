// The protection setting (保護機能): which system-affecting operations a program
// may do, and the question asked before them.
#include "engine/protection.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/protection_key.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

namespace kiv {

namespace {
bool DigitValue(QChar c, int& d) {
  if (c < u'0' || c > u'9') return false;
  d = c.unicode() - u'0';
  return true;
}

// Function-local static, all false at first: LoadProtectionSetting starts from it and
// HoldProtectionSwitches rewrites it, so held switches outlast each reload of the stored setting.
std::array<bool, 5>& HeldSwitches() {
  static std::array<bool, 5> held{};
  return held;
}
}  // namespace

// Places count characters, not digits, so a non-digit still moves the later ones up. For "020" the
// sum is 0*1 + 2*2 + 0*3 = 4, and the check digit is 4.
int ProtectionCheckDigit(QStringView afterFirst) {
  int sum = 0;
  for (qsizetype i = 0; i < afterFirst.size(); ++i) {
    int d = 0;
    if (DigitValue(afterFirst[i], d)) sum += int(i + 1) * d;
  }
  return sum % 10;
}

// Switches {0, 2} with closing digit 0 give the rest "020" and check digit 4, so the text is
// "4020".
QString MakeProtectionSetting(std::initializer_list<int> switchesOn, int lastDigit) {
  QString rest;
  for (int s : switchesOn) rest += QString::number(s);
  rest += QString::number(lastDigit % 10);
  return QString::number(ProtectionCheckDigit(rest)) + rest;
}

void LoadProtectionSetting() {
  KIVEngine& e = KIV();
  QString setting;
  SkipFailure([&] {
    if (!ReadAppSetting(QStringLiteral("Kivscript"), QStringLiteral("Secure"), QStringLiteral("Key"), setting))
      setting.clear();
  });
  // Assigned before the early return, so flags of an earlier load are dropped even when no setting
  // is stored.
  e.PermissionFlags = HeldSwitches();
  if (setting.isEmpty()) return;
  // Skips the check digit in front and the closing digit at the end; in "4020" only "0" and "2"
  // name switches.
  for (qsizetype i = 1; i + 1 < setting.size(); ++i) {
    int d = 0;
    if (DigitValue(setting[i], d) && d < int(e.PermissionFlags.size())) e.PermissionFlags[size_t(d)] = true;
  }
  // Stays -1 when the first character is no digit, which matches no check digit from 0 to 9 and so
  // raises the message. The switches read above stay on either way.
  int stored = -1;
  DigitValue(setting[0], stored);
  if (stored != ProtectionCheckDigit(QStringView(setting).mid(1)))
    RaiseErrorText(QStringLiteral("保護機能の設定が壊れています。"), 0, IconInformation, QString(), QString(), -1);
}

void HoldProtectionSwitches(std::initializer_list<int> switches) {
  auto& held = HeldSwitches();
  // The new list replaces the old one instead of adding to it.
  held.fill(false);
  for (int s : switches)
    if (s >= 0 && s < int(held.size())) held[size_t(s)] = true;
  // Takes effect at once, but only adds: a flag already on stays on until the next
  // LoadProtectionSetting.
  for (size_t i = 0; i < held.size(); ++i) KIV().PermissionFlags[i] = KIV().PermissionFlags[i] || held[i];
}

bool CheckPermission(int category, const QString& what) {
  KIVEngine& e = KIV();
  const auto& on = e.PermissionFlags;
  bool blocked = false;
  switch (category) {
    case PermRegistry: blocked = on[0]; break;
    case PermFileWrite: blocked = on[1]; break;
    case PermProcess: blocked = on[2]; break;
    // External code is stopped by the process switch as well as by its own.
    case PermExternalCode: blocked = on[2] || on[3]; break;
    default: break;
  }
  QString statement = what;
  if (statement.isEmpty()) {
    statement = e.CurrentStatementRecord().LineText;
    statement.remove(e.ArgSeparator);
  }
  // Asked even when a switch already blocks the operation; a yes never lifts that block, and any
  // answer but yes adds one.
  if (on[4]) {
    const QString question = QStringLiteral("システムに影響を及ぼす可能性がある命令を実行しようとしています。\r"
                                            "この命令を実行しますか？\r") +
                             statement;
    if (MessageBox(question, MbYesNo | MbIconExclamation, e.AppTitle) != IdYes) blocked = true;
  }
  if (!blocked) return true;
  RaiseError(99, IconStop, statement, QString(), -1);
  return false;
}

}  // namespace kiv
