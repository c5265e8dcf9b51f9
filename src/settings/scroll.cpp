// Scroll bars: the common words first, then their own 16-bit values. A failing
// step is skipped; a number beyond 16 bits is reported as message 11.
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

void Write16(KivObject* o, const char* member, double n) {
  qint16 v = 0;
  if (!ToInt16(n, v)) FailOverflow();
  WriteMember(o, member, int(v));
}

// Above Max the value is Max; below Min the bar refuses it.
void WriteValue(KivObject* o, const SettingRequest& r) {
  const double max = ReadMember(o, "Max").toDouble();
  Write16(o, "Value", r.Number > max ? max : r.Number);
  if (ReadMember(o, "Value").toDouble() != RoundHalfEven(r.Number > max ? max : r.Number))
    Fail(QStringLiteral("the scroll bar refused the value"));
}

#define KIV_SCROLL_WORD(word, member)                                                                 \
  {word, ReadWrite, [](KivObject* o, const SettingRequest&) { return MemberText(ReadMember(o, member)); }, \
   [](KivObject* o, const SettingRequest& r) { Write16(o, member, r.Number); }}

const SettingRows kScrollRows = {
    KIV_SCROLL_WORD(u"最大幅", "LargeChange"),
    KIV_SCROLL_WORD(u"最小幅", "SmallChange"),
    KIV_SCROLL_WORD(u"最大値", "Max"),
    KIV_SCROLL_WORD(u"最高値", "Max"),
    KIV_SCROLL_WORD(u"最小値", "Min"),
    KIV_SCROLL_WORD(u"最低値", "Min"),
    {u"数字", ReadWrite, [](KivObject* o, const SettingRequest&) { return MemberText(ReadMember(o, "Value")); },
     WriteValue},
};

#undef KIV_SCROLL_WORD

}  // namespace

int ScrollSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (CommonSetting(mode, obj, req, reply) == -1) return 0;
  try {
    if (RunSettingRows(kScrollRows, mode, obj, req, reply)) return 0;
  } catch (const EngineFailure& f) {
    if (f.number == 438 || f.number == 340) throw;
    if (f.kind == EngineFailure::Overflow) RaiseError(11, IconStop);
    return 0;
  }
  FailNoSetting();
}

}  // namespace kiv
