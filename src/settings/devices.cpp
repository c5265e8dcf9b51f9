// Each handler walks its ordered rows; a word none of them has fails with 438.
#include "settings/devices.h"

#include "settings/printer.h"

namespace kiv {

namespace {

const SettingRows kDialogRows = {};
const SettingRows kTrayRows = {};

int OwnWordsOnly(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (RunSettingRows(rows, mode, obj, req, reply)) return 0;
  FailNoSetting();
}

}  // namespace

int DialogSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return OwnWordsOnly(kDialogRows, mode, nullptr, req, reply);
}

int PrinterSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return PrinterWordsSetting(mode, req, reply);
}

int TraySetting(int mode, SettingRequest& req, SettingReply& reply) {
  return OwnWordsOnly(kTrayRows, mode, nullptr, req, reply);
}

}  // namespace kiv
