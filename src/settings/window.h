// The setting handler of program windows.
#pragma once
#include "objects/handler.h"

namespace kiv {

class KivWindow;

// The window's own words, then the common words, then 438.
int WindowSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

// The window behind a window's facade; 340 when it has gone.
KivWindow* WindowOfObject(KivObject* obj);

// The words of the window's frame, icon and effects: true when the word is one.
bool WindowFrameSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
