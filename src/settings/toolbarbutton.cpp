// Toolbar buttons: every step is skipped when it fails; a word no button has is 438.
#include "settings/toolbarbutton.h"

#include "engine/core.h"
#include "engine/textkit.h"
#include "window/imagelist.h"
#include "window/toolbar.h"

namespace kiv {

namespace {

using D = ToolButtonData;

// The handlers are plain function pointers, so a lambda in the table cannot capture. read gets the
// button's record as const; write changes it in place and leaves the redraw to
// ToolbarButtonSetting. n counts from 1.
struct ButtonRow {
  const char16_t* word;
  SettingDirection direction;
  QString (*read)(KivToolbarObject* t, int n, const D& d);
  void (*write)(KivToolbarObject* t, int n, D& d, const SettingRequest& r);
};

QString ReadStyle(KivToolbarObject*, int, const D& d) { return NumberText(d.style); }

void WriteStyle(KivToolbarObject*, int, D& d, const SettingRequest& r) {
  const int style = Whole32(r.Number);
  // Tested before the record is changed, so a style of 6 or -1 fails and the old style stays.
  if (style < 0 || style > 5) Fail(QStringLiteral("no such button style"));
  d.style = style;
}

#define KIV_TEXT_WORD(word, field) \
  {word, ReadWrite, [](KivToolbarObject*, int, const D& d) { return d.field; }, \
   [](KivToolbarObject*, int, D& d, const SettingRequest& r) { d.field = r.ValueText; }}
#define KIV_SWITCH_WORD(word, field) \
  {word, ReadWrite, [](KivToolbarObject*, int, const D& d) { return BoolText(d.field); }, \
   [](KivToolbarObject*, int, D& d, const SettingRequest& r) { d.field = r.Number != 0; }}

// スタイル and 見た目 share one pair of handlers. A ReadOnly row has a null writer, which the direction
// test in ToolbarButtonSetting keeps from being called.
const ButtonRow kButtonRows[] = {
    KIV_TEXT_WORD(u"名前", caption),
    KIV_TEXT_WORD(u"ヒント", toolTip),
    {u"チェック", ReadWrite, [](KivToolbarObject*, int, const D& d) { return NumberText(d.value ? 1 : 0); },
     [](KivToolbarObject*, int, D& d, const SettingRequest& r) { d.value = Whole32(r.Number) != 0; }},
    {u"スタイル", ReadWrite, ReadStyle, WriteStyle},
    {u"見た目", ReadWrite, ReadStyle, WriteStyle},
    {u"番号", ReadOnly, [](KivToolbarObject*, int n, const D&) { return NumberText(n); }, nullptr},
    KIV_TEXT_WORD(u"説明", description),
    {u"絵", ReadWrite, [](KivToolbarObject*, int, const D& d) { return NumberText(d.image); },
     [](KivToolbarObject* t, int, D& d, const SettingRequest& r) {
       qint16 image = 0;
       // The image number must fit 16 bits: 32767 is taken, 32768 fails as overflow. The record
       // gets it only after the test, so a failure keeps the old picture number.
       if (!ToInt16(LoadObjImage(r.ValueText, t->Id(), 0, QString()), image)) FailOverflow();
       d.image = image;
     }},
    KIV_TEXT_WORD(u"情報", tag),
    KIV_SWITCH_WORD(u"有効", enabled),
    KIV_SWITCH_WORD(u"表示", visible),
    {u"メニュー", ReadWrite, [](KivToolbarObject*, int, const D&) { return QString(); },
     [](KivToolbarObject*, int, D&, const SettingRequest&) {}},
};

#undef KIV_TEXT_WORD
#undef KIV_SWITCH_WORD

// The match is exact and gives null when no row fits. The pointer leads into the static table and
// stays valid.
const ButtonRow* RowOf(const QString& word) {
  for (const ButtonRow& r : kButtonRows)
    if (word == QStringView(r.word)) return &r;
  return nullptr;
}

}  // namespace

void ToolbarButtonSetting(int mode, KivToolbarObject* toolbar, int button, const QString& subWord,
                          SettingRequest& req, SettingReply& reply) {
  const ButtonRow* row = RowOf(subWord);
  // This test and the next stand before SkipFailure, so an unknown word or a wrong direction is
  // reported even when there is no toolbar or button.
  if (!row) FailNoSetting();
  const bool reading = mode != SettingWrite;
  if ((reading && row->direction == WriteOnly) || (!reading && row->direction == ReadOnly)) {
    reply.WrongDirection = -1;
    return;
  }
  SkipFailure([&] {
    if (!toolbar) FailGone();
    // A reference, not a copy: the row's writer changes the bar's own record.
    D& d = toolbar->Bar()->At(button);
    if (reading) {
      reply.Text = row->read(toolbar, button, d);
      return;
    }
    row->write(toolbar, button, d, req);
    // Shows the changed record. A failing writer leaves the block before this, and a read needs no
    // redraw.
    toolbar->Bar()->Refresh(button);
  });
}

}  // namespace kiv
