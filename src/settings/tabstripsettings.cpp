// Tab strips: 「<tab>の<word>」 reaches a tab when one is found; 選択 with none
// selected and keys no tab has fall back to the strip's own words (so a tab
// keyed 中 shadows 中の縦). The strip's words come after the common words.
// With a の in the name each failing step is skipped; without, the first ends the word.
#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/engine.h"
#include "settings/common.h"
#include "settings/itemref.h"
#include "window/tabstrip.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

// qobject_cast gives null both for a null object and for one of another kind, so the null test on
// o has to come first: a lost object fails as gone, and one that is no tab strip fails as having
// no such setting.
KivTabStripObject* StripOf(KivObject* o) {
  auto* t = qobject_cast<KivTabStripObject*>(o);
  if (!o) FailGone();
  if (!t) FailNoSetting();
  return t;
}

KivTabBar* BarOf(O o) { return StripOf(o)->Bar(); }

// Qt gives -1 when no tab is current. Turning that into a failure keeps the callers from using -1
// as an index. The result counts from 0, so 番号 adds 1.
int Selected(O o) {
  const int i = BarOf(o)->currentIndex();
  if (i < 0) Fail(QStringLiteral("no tab is selected"));
  return i;
}

// IndexOfKey counts from 1 and keeps 0 for "none", hence the n - 1 for Qt: a key found at 2
// selects index 1. The value is matched as a key, while the matching read gives the caption.
void WriteSelectedKey(O o, R r) {
  const int n = BarOf(o)->IndexOfKey(r.ValueText);
  if (n == 0) Fail(QStringLiteral("no tab has that key"));
  BarOf(o)->setCurrentIndex(n - 1);
}

void WriteIndex(O o, R r) {
  KivTabBar* bar = BarOf(o);
  // The range is tested on the number as given, before it is made whole: with 3 tabs, 0.5 and 3.4
  // are both refused with message 31. An empty strip refuses 1 too.
  if (r.Number < 1 || r.Number > bar->count()) {
    RaiseError(31, IconInformation, NumberText(r.Number));
    return;
  }
  bar->setCurrentIndex(Whole32(r.Number) - 1);
}

// A caption used already leaves that tab without a key; the rest still come.
void WriteTabs(O o, R r) {
  KivTabStripObject* t = StripOf(o);
  QString value = r.ValueText;
  // The list is split before the old tabs are cleared, so a failure in splitting leaves the strip
  // as it was.
  const QStringList items = ListToArray(value);
  t->ClearItems();
  KivTabBar* bar = t->Bar();
  for (const QString& item : items) {
    // Asked before the tab is added. For the captions a, b, a the third tab gets no key data, so
    // the key a goes on naming the first.
    const bool keyUsed = bar->IndexOfKey(item) != 0;
    const int i = bar->addTab(item);
    if (!keyUsed) bar->setTabData(i, item);
  }
}

// Gives captions, not keys. A caption changed through 名前 shows up here.
QString ReadTabs(O o, R) {
  KivTabBar* bar = BarOf(o);
  QStringList captions;
  for (int i = 0; i < bar->count(); ++i) captions << bar->tabText(i);
  return ArrayToList(captions);
}

// The place in the list, from 0, is the number held by the member: 上側 is 0, 右側 is 3. A new order
// would change what each word means.
const QStringList kPlacementWords = {QStringLiteral("上側"), QStringLiteral("下側"), QStringLiteral("左側"),
                                     QStringLiteral("右側")};
const QStringList kLookWords = {QStringLiteral("標準"), QStringLiteral("ボタン"), QStringLiteral("フラット")};

// Pastes the member name and word list into both lambdas, which therefore capture nothing.
// ItemOfList turns the stored number into a word, IndexInList the word into a number.
#define KIV_WORD_ROW(word, member, list)                                                     \
  {word, ReadWrite, [](O o, R) { return ItemOfList(ReadMember(o, member).toInt(), list); }, \
   [](O o, R r) { WriteMember(o, member, IndexInList(r.ValueText, list)); }}
#define KIV_CLIENT_ROW(word, edge) \
  {word, ReadOnly, [](O o, R) { return NumberText(StripOf(o)->ClientEdge(edge)); }, nullptr}

// Words with the same handlers are synonyms. A row with a null writer must stay ReadOnly.
const SettingRows kStripRows = {
    {u"選択内容", ReadWrite, [](O o, R) { return BarOf(o)->tabText(Selected(o)); }, WriteSelectedKey},
    {u"選択", ReadWrite, [](O o, R) { return BarOf(o)->tabText(Selected(o)); }, WriteSelectedKey},
    {u"個数", ReadOnly, [](O o, R) { return NumberText(BarOf(o)->count()); }, nullptr},
    {u"番号", ReadWrite, [](O o, R) { return NumberText(Selected(o) + 1); }, WriteIndex},
    KIV_WORD_ROW(u"配置", "Placement", kPlacementWords),
    KIV_WORD_ROW(u"見た目", "Style", kLookWords),
    KIV_WORD_ROW(u"スタイル", "Style", kLookWords),
    KIV_CLIENT_ROW(u"中の縦", 0),
    KIV_CLIENT_ROW(u"中の横", 1),
    KIV_CLIENT_ROW(u"中の高さ", 2),
    KIV_CLIENT_ROW(u"中の幅", 3),
    {u"区切り線", ReadWrite, [](O o, R) { return MemberText(ReadMember(o, "Separators")); },
     [](O o, R r) { WriteMember(o, "Separators", r.Number != 0); }},
    {u"一覧", ReadWrite, ReadTabs, WriteTabs},
};

#undef KIV_WORD_ROW
#undef KIV_CLIENT_ROW

// Must name the same words as TabWord: a word missing here ends in 438 before TabWord is called,
// and one missing there would do nothing.
bool IsTabWord(const QString& word) {
  return word == QStringLiteral("選択") || word == QStringLiteral("名前") || word == QStringLiteral("ヒント");
}

// Here i counts from 0 and must be an existing tab. Any mode but SettingWrite is a read.
void TabWord(int mode, KivTabBar* bar, int i, const QString& word, R r, SettingReply& reply) {
  const bool reading = mode != SettingWrite;
  if (word == QStringLiteral("選択")) {
    if (reading) reply.Text = bar->currentIndex() == i ? QStringLiteral("True") : QStringLiteral("False");
    else if (r.Number != 0) bar->setCurrentIndex(i);
    // a tab cannot be unselected by itself: some tab is always selected
    return;
  }
  if (word == QStringLiteral("名前")) {
    // A write changes the caption and passes no new key, so caption and key can differ from then
    // on.
    if (reading) reply.Text = bar->tabText(i);
    else bar->setTabText(i, r.ValueText);
    return;
  }
  if (word == QStringLiteral("ヒント")) {
    if (reading) reply.Text = bar->tabToolTip(i);
    else bar->setTabToolTip(i, r.ValueText);
    return;
  }
}

// The strip's words; an unknown one is 108 after a の (with the key as subject), else 438.
void StripWords(int mode, O o, SettingRequest& req, SettingReply& reply, bool heldNo, const QString& subject) {
  // -1 means a common word has taken the request, so the strip's rows must not run as well.
  if (CommonSetting(mode, o, req, reply) == -1) return;
  if (RunSettingRows(kStripRows, mode, o, req, reply)) return;
  // Relies on FailNoSetting not returning; otherwise a plain unknown word would show message 108
  // too.
  if (!heldNo) FailNoSetting();
  ReportNoItem(subject, IconStop);
}

}  // namespace

int TabStripSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // Fetched before the name is looked at and outside SkipFailure, so a lost or wrong object fails
  // for every name.
  KivTabBar* bar = BarOf(obj);
  if (InStrOutside(req.Name, u"の") <= 0) {
    StripWords(mode, obj, req, reply, false, QString());
    return 0;
  }
  // 「2番目の名前」 gives 2番目 and 名前. Only the first two pieces are used, and value() gives an empty text
  // for a missing one.
  const QStringList pieces = SplitTopLevel(req.Name, u"の", false);
  const QString itemPart = Trim(pieces.value(0));
  const QString word = Trim(pieces.value(1));
  ItemPart part;
  if (!SkipFailure([&] { part = ReadItemPart(itemPart); })) return 0;
  int tab = -1;
  if (part.form == ItemPart::Position) {
    // A position out of range ends here with 108 and never falls back to the strip's words: with 3
    // tabs, 「4番目の名前」 stops.
    if (part.position < 1 || part.position > bar->count()) {
      ReportNoItem(part.positionText + QStringLiteral("番目"), IconStop);
      return 0;
    }
    tab = part.position - 1;
  } else if (part.form == ItemPart::Selection) {
    // Stays -1 when no tab is current, which leads to the strip's words below.
    tab = bar->currentIndex();
  } else if (const int n = bar->IndexOfKey(part.key)) {
    tab = n - 1;
  }
  if (tab >= 0) {
    // Stands outside SkipFailure, so a word tabs lack is still reported; only failures inside
    // TabWord are skipped.
    if (!IsTabWord(word)) FailNoSetting();
    SkipFailure([&] { TabWord(mode, bar, tab, word, req, reply); });
    return 0;
  }
  const QString subject = part.form == ItemPart::Key ? part.key : QString();
  // The whole req.Name is still in place, so 「中の縦」, cut into 中 and 縦 above, can match its row when
  // no tab has the key 中.
  SkipFailure([&] { StripWords(mode, obj, req, reply, true, subject); });
  return 0;
}

}  // namespace kiv
