// Images: the common words first, then 拡大縮小.
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

// Stretch is read and written by its name on the object. A write turns a number other than 0 into
// true, so 2 and -1 both switch it on.
const SettingRows kImageRows = {
    {u"拡大縮小", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Stretch").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Stretch", r.Number != 0); }},
};

}  // namespace

int ImageSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kImageRows, mode, obj, req, reply);
}

}  // namespace kiv
