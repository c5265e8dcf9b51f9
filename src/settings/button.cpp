// Buttons: the common words first, then エンター and キャンセル.
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

// Both rows write any number but 0 as true and read the member back through BoolText. The lambdas
// capture nothing; the member name is a literal in each.
const SettingRows kButtonRows = {
    {u"エンター", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Default").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Default", r.Number != 0); }},
    {u"キャンセル", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Cancel").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Cancel", r.Number != 0); }},
};

}  // namespace

// Words found in the common table never reach kButtonRows, so a row added here under a common word
// would not be used.
int ButtonSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kButtonRows, mode, obj, req, reply);
}

}  // namespace kiv
