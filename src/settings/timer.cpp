// Timers have no common words: 時間 (間隔) and 有効 only.
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

// Above one minute the interval is still taken, after the message; the timer
// itself takes 0 to 65535.
void WriteInterval(KivObject* o, const SettingRequest& r) {
  if (r.Number > 60000) RaiseErrorText(QStringLiteral("タイマーの間隔は、１分以下です。"), 48, 48);
  else if (r.Number < 0) RaiseErrorText(QStringLiteral("間隔の値が正しくありません。"), 48, 48);
  const double ms = RoundHalfEven(r.Number);
  if (ms < 0 || ms > 65535) return;
  WriteMember(o, "Interval", int(ms));
}

QString ReadInterval(KivObject* o, const SettingRequest&) { return MemberText(ReadMember(o, "Interval")); }

const SettingRows kTimerRows = {
    {u"時間", ReadWrite, ReadInterval, WriteInterval},
    {u"間隔", ReadWrite, ReadInterval, WriteInterval},
    {u"有効", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Enabled").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Enabled", r.Number != 0); }},
};

}  // namespace

int TimerSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (RunSettingRows(kTimerRows, mode, obj, req, reply)) return 0;
  FailNoSetting();
}

}  // namespace kiv
