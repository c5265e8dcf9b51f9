// The setting handlers of menu entries and of the object メニュー.
#pragma once
#include "objects/handler.h"

namespace kiv {

// A menu entry's settings, passed on to MenuItemSetting with the entry.
int MenuObjectSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
// Always 0. Without an entry, Name holds the menu path and the word joined by
// 「の」; a path no entry has gives message 108.
int MenuItemSetting(int mode, SettingRequest& req, SettingReply& reply, KivObject* entry);

}  // namespace kiv
