// Drive lists: the common words first, then 個数, 番号 and ドライブ. A drive
// that is not listed or a number beyond the list ends the word.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "window/controls.h"

namespace kiv {

namespace {

KivDriveListObject* DrivesOf(KivObject* o) {
  if (!o) FailGone();
  auto* d = qobject_cast<KivDriveListObject*>(o);
  if (!d) FailNoSetting();
  return d;
}

void WriteIndex(KivObject* o, const SettingRequest& r) {
  qint16 i = 0;
  if (!ToInt16(r.Number, i)) FailOverflow();
  KivDriveListObject* d = DrivesOf(o);
  if (i < 0 || i >= d->ListCount()) Fail(QStringLiteral("no such drive in the list"));
  d->SetListIndex(i);
}

void WriteDrive(KivObject* o, const SettingRequest& r) {
  if (!DrivesOf(o)->SelectDrive(r.ValueText)) Fail(QStringLiteral("device unavailable"));
}

const SettingRows kDriveRows = {
    {u"個数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(DrivesOf(o)->ListCount()); },
     nullptr},
    {u"番号", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(DrivesOf(o)->ListIndex()); },
     WriteIndex},
    {u"ドライブ", ReadWrite, [](KivObject* o, const SettingRequest&) { return DrivesOf(o)->Drive(); }, WriteDrive},
};

}  // namespace

int DriveSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kDriveRows, mode, obj, req, reply);
}

}  // namespace kiv
