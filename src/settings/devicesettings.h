// The setting handlers of the objects without a control of their own: the
// dialog object, the printer, the notification-area icon and plug-ins.
#pragma once
#include "objects/handler.h"

namespace kiv {

int DialogSetting(int mode, SettingRequest& req, SettingReply& reply);
int PrinterSetting(int mode, SettingRequest& req, SettingReply& reply);
int TraySetting(int mode, SettingRequest& req, SettingReply& reply);
int PluginControlSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
