// Sliders: their own words first, then the common words, then 438. The first
// failing step ends the word; a value the slider refuses changes nothing.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "window/slider.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

// The cast gives null both for a missing object and for one of another type. Testing the object
// first tells them apart: a missing one is reported as gone, another type as a setting it does not
// have.
KivSliderObject* SliderOf(KivObject* o) {
  auto* s = qobject_cast<KivSliderObject*>(o);
  if (!o) FailGone();
  if (!s) FailNoSetting();
  return s;
}

// In these three lists a word's position is the number stored in the slider's member, so the order
// must stay.
const QStringList kDirectionWords = {QStringLiteral("水平"), QStringLiteral("垂直")};
const QStringList kTickWords = {QStringLiteral("下"), QStringLiteral("上"), QStringLiteral("両側"), QStringLiteral("なし")};
const QStringList kTextWords = {QStringLiteral("上"), QStringLiteral("下")};

// Above Max the value is Max; below Min the slider refuses it.
void WriteValue(O o, R r) {
  KivSliderObject* s = SliderOf(o);
  // The comparison is made before the conversion, so a number too large for 32 bits becomes Max
  // and does not reach Whole32. With Max at 10, 1e12 gives 10 and 7 stays 7.
  s->SetValue(r.Number > s->Max() ? s->Max() : Whole32(r.Number));
}

// A new direction turns the slider: its width and height change places first.
void WriteDirection(O o, R r) {
  KivSliderObject* s = SliderOf(o);
  const int direction = IndexInList(r.ValueText, kDirectionWords);
  if (direction != s->Orientation()) {
    // Both sizes are read before either is written; otherwise the height would receive the width
    // just set. A slider of 200 by 30 becomes 30 by 200.
    const double w = s->Width(), h = s->Height();
    s->SetWidth(h);
    s->SetHeight(w);
  }
  s->SetOrientation(direction);
}

// The member name is pasted into both lambdas, so a row reads and writes the same member and needs
// no capture. KIV_WORD_ROW does the same with a list between word and number.
#define KIV_NUMBER_ROW(word, member) \
  {word, ReadWrite, [](O o, R) { return MemberText(ReadMember(o, member)); }, \
   [](O o, R r) { WriteMember(o, member, Whole32(r.Number)); }}
#define KIV_WORD_ROW(word, member, list)                                                     \
  {word, ReadWrite, [](O o, R) { return ItemOfList(ReadMember(o, member).toInt(), list); }, \
   [](O o, R r) { WriteMember(o, member, IndexInList(r.ValueText, list)); }}

// Rows built on SliderOf need a real slider object, while the others reach the member by name.
// 範囲選択 takes a number other than 0 as true.
const SettingRows kSliderRows = {
    {u"数字", ReadWrite, [](O o, R) { return NumberText(SliderOf(o)->Value()); }, WriteValue},
    KIV_NUMBER_ROW(u"最大幅", "LargeChange"),
    KIV_NUMBER_ROW(u"最小幅", "SmallChange"),
    KIV_NUMBER_ROW(u"最大値", "Max"),
    KIV_NUMBER_ROW(u"最小値", "Min"),
    {u"方向", ReadWrite, [](O o, R) { return ItemOfList(SliderOf(o)->Orientation(), kDirectionWords); },
     WriteDirection},
    KIV_NUMBER_ROW(u"目盛間隔", "TickFrequency"),
    KIV_WORD_ROW(u"目盛位置", "TickStyle", kTickWords),
    {u"目盛数", ReadOnly, [](O o, R) { return NumberText(SliderOf(o)->GetNumTicks()); }, nullptr},
    KIV_WORD_ROW(u"文字位置", "TextPosition", kTextWords),
    {u"範囲選択", ReadWrite, [](O o, R) { return MemberText(ReadMember(o, "SelectRange")); },
     [](O o, R r) { WriteMember(o, "SelectRange", r.Number != 0); }},
    KIV_NUMBER_ROW(u"選択スタート", "SelStart"),
    KIV_NUMBER_ROW(u"選択長さ", "SelLength"),
};

#undef KIV_NUMBER_ROW
#undef KIV_WORD_ROW

}  // namespace

int SliderSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // The result is dropped: the caller gets 0 unless a failure leaves the function first.
  OwnWordsFirst(kSliderRows, mode, obj, req, reply);
  return 0;
}

}  // namespace kiv
