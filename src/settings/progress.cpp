// Progress bars: the common words first, then their own; the first failing
// step ends the word.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/placement.h"
#include "window/progressbar.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

KivProgressObject* ProgressOf(KivObject* o) {
  auto* p = qobject_cast<KivProgressObject*>(o);
  if (!o) FailGone();
  if (!p) FailNoSetting();
  return p;
}

const QStringList kDirectionWords = {QStringLiteral("水平"), QStringLiteral("垂直")};
const QStringList kLookWords = {QStringLiteral("枠"), QStringLiteral("棒")};

// A value above Max is lowered to it; below Min the bar refuses it.
void WriteValue(O o, R r) {
  KivProgressObject* p = ProgressOf(o);
  p->SetValue(r.Number > p->Max() ? p->Max() : r.Number);
}

// A new direction turns the bar: its width and height change places first.
void WriteDirection(O o, R r) {
  KivProgressObject* p = ProgressOf(o);
  const int direction = IndexInList(r.ValueText, kDirectionWords);
  if (direction != p->Orientation()) {
    const double w = p->Width(), h = p->Height();
    p->SetWidth(h);
    p->SetHeight(w);
  }
  p->SetOrientation(direction);
}

#define KIV_SINGLE_ROW(word, member)                                              \
  {word, ReadWrite, [](O o, R) { return SingleText(ReadMember(o, member).toDouble()); }, \
   [](O o, R r) { WriteMember(o, member, r.Number); }}

const SettingRows kProgressRows = {
    KIV_SINGLE_ROW(u"最大値", "Max"),
    KIV_SINGLE_ROW(u"最高値", "Max"),
    KIV_SINGLE_ROW(u"最小値", "Min"),
    KIV_SINGLE_ROW(u"最低値", "Min"),
    {u"数字", ReadWrite, [](O o, R) { return SingleText(ProgressOf(o)->Value()); }, WriteValue},
    {u"方向", ReadWrite, [](O o, R) { return ItemOfList(ProgressOf(o)->Orientation(), kDirectionWords); },
     WriteDirection},
    {u"見た目", ReadWrite, [](O o, R) { return ItemOfList(ProgressOf(o)->scrolling, kLookWords); },
     [](O o, R r) { ProgressOf(o)->scrolling = IndexInList(r.ValueText, kLookWords); }},
    {u"スタイル", ReadWrite, [](O o, R) { return ItemOfList(ProgressOf(o)->scrolling, kLookWords); },
     [](O o, R r) { ProgressOf(o)->scrolling = IndexInList(r.ValueText, kLookWords); }},
};

#undef KIV_SINGLE_ROW

}  // namespace

int ProgressSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  CommonWordsFirst(kProgressRows, mode, obj, req, reply);
  return 0;
}

}  // namespace kiv
