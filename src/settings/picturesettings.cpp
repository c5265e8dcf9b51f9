// Picture boxes: the common words first, then 自動調整, 枠 and the drawing words.
// The first step that fails ends the word.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/drawingsettings.h"

namespace kiv {

namespace {

// 枠 takes the value text itself, not its number: a text that is no number fails.
void WriteBorder(KivObject* o, const SettingRequest& r) {
  double n = 0;
  qint16 style = 0;
  if (!ParseNumeric(Trim(r.ValueText), n) || !ToInt16(n, style)) Fail(QStringLiteral("no border style"));
  if (style != 0 && style != 1) Fail(QStringLiteral("the picture box refused the border style"));
  WriteMember(o, "BorderStyle", int(style));
}

const SettingRows kPictureRows = {
    {u"自動調整", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "AutoSize").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "AutoSize", r.Number != 0); }},
    {u"枠", ReadWrite, [](KivObject* o, const SettingRequest&) { return MemberText(ReadMember(o, "BorderStyle")); },
     WriteBorder},
};

}  // namespace

int PictureSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (CommonSetting(mode, obj, req, reply) == -1) return 0;
  if (RunSettingRows(kPictureRows, mode, obj, req, reply)) return 0;
  if (DrawingSetting(mode, obj, req, reply, DrawingOnPicture)) return 0;
  FailNoSetting();
}

}  // namespace kiv
