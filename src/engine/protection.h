// The protection setting: which system-affecting operations a program may do.
#pragma once
#include <QString>
#include <initializer_list>

namespace kiv {

enum PermissionCategory { PermRegistry = 0, PermFileWrite = 1, PermProcess = 2, PermExternalCode = 3 };

void LoadProtectionSetting();
// Keeps these switches (0 registry … 4 ask) on whatever setting a run loads,
// for a host that runs program text it does not trust; nothing a program does
// turns them off. An empty list lets the stored setting alone decide again.
void HoldProtectionSwitches(std::initializer_list<int> switches);
// True when the operation may go ahead (asks the user when the setting says so).
bool CheckPermission(int category, const QString& what = QString());

}  // namespace kiv
