/*
 * Answers the word 状態 for the media objects, each of which has a table with that single read-only
 * row. The public routines pass their table to MediaWords, which runs the word or reports it as
 * unknown. The tables share one reader that asks for the player's status, so the answer does not
 * depend on which object was named.
 */
#include "settings/media.h"

#include "engine/errors.h"
#include "media/media.h"

namespace kiv {

namespace {

QString ReadStatus(KivObject*, const SettingRequest&) { return GetMediaStatus(); }

const SettingRows kMediaRows = {
    {u"状態", ReadOnly, ReadStatus, nullptr},
};
const SettingRows kMidiRows = {
    {u"状態", ReadOnly, ReadStatus, nullptr},
};
const SettingRows kCdRows = {
    {u"状態", ReadOnly, ReadStatus, nullptr},
};
const SettingRows kMp3Rows = {
    {u"状態", ReadOnly, ReadStatus, nullptr},
};
const SettingRows kMciRows = {
    {u"状態", ReadOnly, ReadStatus, nullptr},
};

int MediaWords(SettingRows rows, int mode, SettingRequest& req, SettingReply& reply) {
  // No object is passed, and ReadStatus ignores that argument. A row reached through here must not
  // use it.
  if (RunSettingRows(rows, mode, nullptr, req, reply)) return 0;
  // The message carries the unknown word, and -1 tells the caller that the word was not handled.
  RaiseError(102, IconExclamation, req.Name);
  return -1;
}

}  // namespace

int MediaSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return MediaWords(kMediaRows, mode, req, reply);
}
int MidiSetting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kMidiRows, mode, req, reply); }
int CdSetting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kCdRows, mode, req, reply); }
int Mp3Setting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kMp3Rows, mode, req, reply); }
int MciMediaSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return MediaWords(kMciRows, mode, req, reply);
}

}  // namespace kiv
