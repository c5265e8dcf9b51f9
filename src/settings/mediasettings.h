// The setting routines of the media objects (メディア, ＭＩＤＩ, ＣＤ, ＭＰ３,
// ビデオ): 0 when the word is theirs; -1 after message 102 for any other word.
#pragma once
#include "objects/handler.h"

namespace kiv {

int MediaSetting(int mode, SettingRequest& req, SettingReply& reply);
int MidiSetting(int mode, SettingRequest& req, SettingReply& reply);
int CdSetting(int mode, SettingRequest& req, SettingReply& reply);
int Mp3Setting(int mode, SettingRequest& req, SettingReply& reply);
int MciMediaSetting(int mode, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
