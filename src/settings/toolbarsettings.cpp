// Toolbars: a name with の outside brackets is a button reference; else the
// toolbar's own words, then the common words, then 438. Every own step that
// fails is skipped.
#include "engine/colors.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/itemref.h"
#include "settings/toolbarbutton.h"
#include "window/toolbar.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

// The cast accepts null, so testing o before t is what tells a lost object from one that is no
// toolbar.
KivToolbarObject* ToolbarOf(KivObject* o) {
  auto* t = qobject_cast<KivToolbarObject*>(o);
  if (!o) FailGone();
  if (!t) FailNoSetting();
  return t;
}


// The place in the list, from 0, is the number stored in Align: なし is 0, 上側 is 1, 右側 is 4.
const QStringList kDockWords = {QStringLiteral("なし"), QStringLiteral("上側"), QStringLiteral("下側"),
                                QStringLiteral("左側"), QStringLiteral("右側")};
const QStringList kLookWords = {QStringLiteral("ボタン"), QStringLiteral("フラット")};
// Needs its own list: 下側 is 0 here but 2 in kDockWords.
const QStringList kTextWords = {QStringLiteral("下側"), QStringLiteral("右側")};

#define KIV_WORD_ROW(word, member, list)                                                     \
  {word, ReadWrite, [](O o, R) { return ItemOfList(ReadMember(o, member).toInt(), list); }, \
   [](O o, R r) { WriteMember(o, member, IndexInList(r.ValueText, list)); }}

// Two words on one member are synonyms. 境界線 rounds halves to the even number, so 0.5 writes 0 and
// 1.5 writes 2. 透明色 parses RawText, not ValueText.
const SettingRows kToolbarRows = {
    {u"個数", ReadOnly, [](O o, R) { return NumberText(ToolbarOf(o)->Bar()->Count()); }, nullptr},
    KIV_WORD_ROW(u"場所", "Align", kDockWords),
    KIV_WORD_ROW(u"配置", "Align", kDockWords),
    KIV_WORD_ROW(u"見た目", "Style", kLookWords),
    KIV_WORD_ROW(u"スタイル", "Style", kLookWords),
    KIV_WORD_ROW(u"文字配置", "TextAlignment", kTextWords),
    {u"境界線", ReadWrite, [](O o, R) { return MemberText(ReadMember(o, "Appearance")); },
     [](O o, R r) { WriteMember(o, "Appearance", RoundHalfEven(r.Number)); }},
    {u"折り返し", ReadWrite, [](O o, R) { return MemberText(ReadMember(o, "Wrappable")); },
     [](O o, R r) { WriteMember(o, "Wrappable", r.Number != 0); }},
    {u"透明色", ReadWrite, [](O o, R) { return MemberText(ReadMember(o, "MaskColor")); },
     [](O o, R r) { WriteMember(o, "MaskColor", ParseColor(r.RawText)); }},
};

#undef KIV_WORD_ROW

// The button an item part names, from 1; 0 after message 108 or for 選択 with none.
int ButtonOf(KivToolbarObject* t, const QString& itemPart) {
  const ItemPart p = ReadItemPart(itemPart);
  KivToolbar* bar = t->Bar();
  switch (p.form) {
    case ItemPart::Selection:
      // May be 0 when no button is selected; it is passed on without a message.
      return t->SelectedButton();
    case ItemPart::Position:
      // Both ends are tested because positions count from 1: with 3 buttons, 0 and 4 give the
      // message and then 0.
      if (p.position >= 1 && p.position <= bar->Count()) return p.position;
      ReportNoItem(p.positionText + QStringLiteral("番目"), IconStop);
      return 0;
    case ItemPart::Key:
      if (int n = bar->IndexOfKey(p.key)) return n;
      ReportNoItem(p.key, IconStop);
      return 0;
  }
  return 0;
}

}  // namespace

int ToolbarSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  KivToolbarObject* t = ToolbarOf(obj);
  ItemName cut;
  // a bracketed caption may hold の: only the first の outside brackets cuts
  if (CutItemName(req.Name, ItemCut::FirstTopLevel, cut)) {
    // Stays 0 if ButtonOf fails. The word is still run then, so one that buttons lack is reported
    // even without a button.
    int button = 0;
    SkipFailure([&] { button = ButtonOf(t, cut.itemPart); });
    RunItemWord(cut.subWord, [&] { ToolbarButtonSetting(mode, t, button, cut.subWord, req, reply); });
    return 0;
  }
  // Starts as true so that an own word whose step fails counts as handled. With false, the skipped
  // failure would lead on to the common words and perhaps to 438.
  bool own = true;
  SkipFailure([&] { own = RunSettingRows(kToolbarRows, mode, obj, req, reply); });
  // The common words are tried only when no own row took the name, and -1 means one of them did.
  // This call is outside SkipFailure, so its failures end the word.
  if (own || CommonSetting(mode, obj, req, reply) == -1) return 0;
  FailNoSetting();
}

}  // namespace kiv
