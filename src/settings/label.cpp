// Labels: the common words first, then their own.
#include "engine/core.h"
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

// The place in the list is the Alignment number: 左 is 0, 右 is 1, 中央 is 2. Reading and writing both
// use it, and WriteAlignment's upper limit of 2 depends on its length.
const QStringList& AlignmentWords() {
  static const QStringList words = {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("中央")};
  return words;
}

QString ReadSwitch(KivObject* o, const char* member) { return BoolText(ReadMember(o, member).toBool()); }

// Both tests come before the write, so a refused word leaves the label's alignment as it was.
void WriteAlignment(KivObject* o, const SettingRequest& r) {
  qint16 a = 0;
  // Narrowing comes before the range test: an index of 40000 fails as an overflow, while 3 fits
  // into 16 bits and is refused by the next line.
  if (!ToInt16(IndexInList(r.ValueText, AlignmentWords()), a)) FailOverflow();
  if (a < 0 || a > 2) Fail(QStringLiteral("the label refused the alignment"));
  WriteMember(o, "Alignment", int(a));
}

// 透明化 is on only for exactly 1; BackStyle 0 is transparent.
const SettingRows kLabelRows = {
    {u"透明化", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "BackStyle").toInt() == 0); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "BackStyle", r.Number == 1 ? 0 : 1); }},
    {u"自動調整", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadSwitch(o, "AutoSize"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "AutoSize", r.Number != 0); }},
    {u"表示位置", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(ReadMember(o, "Alignment").toInt(), AlignmentWords()); },
     WriteAlignment},
    {u"アクセスキー", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadSwitch(o, "UseMnemonic"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "UseMnemonic", r.Number != 0); }},
    {u"折り返し", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadSwitch(o, "WordWrap"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "WordWrap", r.Number != 0); }},
};

}  // namespace

// Nothing is caught here, so a failure thrown by WriteAlignment is not turned into a result by
// this function.
int LabelSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kLabelRows, mode, obj, req, reply);
}

}  // namespace kiv
