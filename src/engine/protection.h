// The protection setting: which system-affecting operations a program may do.
#pragma once
#include <QString>

namespace kiv {

enum PermissionCategory { PermRegistry = 0, PermFileWrite = 1, PermProcess = 2, PermExternalCode = 3 };

void LoadProtectionSetting();
// True when the operation may go ahead (asks the user when the setting says so).
bool CheckPermission(int category, const QString& what = QString());

}  // namespace kiv
