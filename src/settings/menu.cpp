#include "settings/menu.h"

#include "engine/errors.h"
#include "engine/textkit.h"

namespace kiv {

namespace {

const SettingRows kMenuItemRows = {};

}  // namespace

int MenuObjectSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return MenuItemSetting(mode, req, reply, obj);
}

int MenuItemSetting(int mode, SettingRequest& req, SettingReply& reply, KivObject* entry) {
  if (!entry) {
    // no window has menu entries yet, so every path is unknown
    const qsizetype p = InStrRevOutside(req.Name, u"の");
    RaiseError(108, IconInformation, p > 1 ? req.Name.left(p - 1) : req.Name);
    return 0;
  }
  if (!RunSettingRows(kMenuItemRows, mode, entry, req, reply)) RaiseError(102, IconInformation, req.Name);
  return 0;
}

}  // namespace kiv
