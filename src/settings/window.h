// The setting handler of program windows.
#pragma once
#include "settings/handler.h"

namespace kiv {

// The window's own words, then the common words, then 438.
int WindowSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
