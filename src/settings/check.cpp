// Check boxes and option buttons: the common words first, then チェック.
#include "engine/core.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "window/controls.h"

namespace kiv {

namespace {

bool IsOption(const KivObject* o) { return qobject_cast<const KivOptionObject*>(o) != nullptr; }

// A check box is 0 off, 1 on or 2 greyed; an option button is selected by any number but 0.
void WriteCheck(KivObject* o, const SettingRequest& r) {
  if (IsOption(o)) {
    WriteMember(o, "Value", r.Number != 0);
    return;
  }
  const double v = RoundHalfEven(r.Number);
  if (v != 0 && v != 1 && v != 2) Fail(QStringLiteral("the check box refused the value"));
  WriteMember(o, "Value", int(v));
}

QString ReadCheck(KivObject* o, const SettingRequest&) {
  const QVariant v = ReadMember(o, "Value");
  return IsOption(o) ? BoolText(v.toBool()) : MemberText(v);
}

const SettingRows kCheckRows = {{u"チェック", ReadWrite, ReadCheck, WriteCheck}};

}  // namespace

int CheckSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kCheckRows, mode, obj, req, reply);
}

}  // namespace kiv
