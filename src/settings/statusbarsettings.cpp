// Status bars: 「<n>番目の…」 is a panel word; else the common words, then
// 個数 and 一覧. Nothing is trapped: the first failing step ends the word.
#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "settings/itemref.h"
#include "settings/placement.h"
#include "window/statusbar.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;
using D = StatusPanelData;

// A missing object is reported as gone, one of another type as not having the setting.
KivStatusBarObject* StatusBarOf(KivObject* o) {
  auto* s = qobject_cast<KivStatusBarObject*>(o);
  if (!o) FailGone();
  if (!s) FailNoSetting();
  return s;
}

// Panels are numbered from 1 up to and including Count, here as in PanelSetting.
QString ReadPanels(O o, R) {
  KivStatusBar* bar = StatusBarOf(o)->Bar();
  QStringList texts;
  for (int n = 1; n <= bar->Count(); ++n) texts << bar->At(n).text;
  return ArrayToList(texts);
}

// Replaces the whole bar, not just its texts: each new panel starts from the defaults of its data
// and receives only the text, so widths, styles and alignments set before are lost.
void WritePanels(O o, R r) {
  KivStatusBar* bar = StatusBarOf(o)->Bar();
  QString value = r.ValueText;
  // The list is taken apart before Clear, so a failure in the conversion leaves the old panels in
  // place.
  const QStringList items = ListToArray(value);
  bar->Clear();
  for (const QString& item : items) {
    D d;
    d.text = item;
    bar->Append(d);
  }
}

const SettingRows kStatusBarRows = {
    {u"個数", ReadOnly, [](O o, R) { return NumberText(StatusBarOf(o)->Bar()->Count()); }, nullptr},
    {u"一覧", ReadWrite, ReadPanels, WritePanels},
};

// A word's position is the number stored in autoSize, and for the list below in alignment, so the
// order must stay.
const QStringList kAutoSizeWords = {QStringLiteral("標準"), QStringLiteral("均等"), QStringLiteral("自動")};
const QStringList kAlignWords = {QStringLiteral("左側"), QStringLiteral("中央"), QStringLiteral("右側")};

// The reader gets the bar and the panel number besides the data, because 幅 asks the bar for the
// width shown. The writer changes only the data it is given; putting that back is the caller's
// part.
struct PanelRow {
  const char16_t* word;
  QString (*read)(KivStatusBar* bar, int n, const D& d);
  void (*write)(D& d, const SettingRequest& r);
};

// 幅 is not symmetric: a write stores the wanted width, while a read gives the width the bar shows
// for that panel, so the two can differ.
const PanelRow kPanelRows[] = {
    {u"内容", [](KivStatusBar*, int, const D& d) { return d.text; }, [](D& d, R r) { d.text = r.ValueText; }},
    {u"種類", [](KivStatusBar*, int, const D& d) { return NumberText(d.style); },
     [](D& d, R r) { d.style = Whole32(r.Number); }},
    {u"幅", [](KivStatusBar* bar, int n, const D&) { return SingleText(bar->ShownWidth(n)); },
     [](D& d, R r) { d.width = r.Number; }},
    {u"最小幅", [](KivStatusBar*, int, const D& d) { return SingleText(d.minWidth); },
     [](D& d, R r) { d.minWidth = r.Number; }},
    {u"立体表示", [](KivStatusBar*, int, const D& d) { return NumberText(d.bevel); },
     [](D& d, R r) { d.bevel = Whole32(r.Number); }},
    {u"自動調整", [](KivStatusBar*, int, const D& d) { return ItemOfList(d.autoSize, kAutoSizeWords); },
     [](D& d, R r) { d.autoSize = IndexInList(r.ValueText, kAutoSizeWords); }},
    {u"場所", [](KivStatusBar*, int, const D& d) { return ItemOfList(d.alignment, kAlignWords); },
     [](D& d, R r) { d.alignment = IndexInList(r.ValueText, kAlignWords); }},
};

// A panel word not in the table is 438, which the caller reports for the whole name.
void PanelSetting(int mode, KivStatusBar* bar, const ItemName& cut, SettingRequest& req, SettingReply& reply) {
  qint32 n = 0;
  // A number that does not fit 32 bits becomes 0, which the range check below rejects, so it ends
  // in the same report as a panel that does not exist. With three panels, 4 is reported as 「4番目」.
  if (!ToInt32(EvalNumber(cut.itemPart), n)) n = 0;
  if (n < 1 || n > bar->Count()) {
    ReportNoItem(cut.itemPart + QStringLiteral("番目"), IconStop);
    return;
  }
  for (const PanelRow& row : kPanelRows) {
    if (cut.subWord != QStringView(row.word)) continue;
    if (mode != SettingWrite) {
      reply.Text = row.read(bar, n, bar->At(n));
      return;
    }
    // The writer works on a copy, and SetPanel hands it over only afterwards, so a writer that
    // fails leaves the panel unchanged.
    D d = bar->At(n);
    row.write(d, req);
    bar->SetPanel(n, d);
    return;
  }
  FailNoSetting();
}

}  // namespace

int StatusBarSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  ItemName cut;
  // A name that can be cut is settled here and does not fall through to the common words, even if
  // its panel word is unknown. 「2番目の内容」 gives item part 2 and sub word 内容.
  if (CutItemName(req.Name, ItemCut::BeforeBanme, cut)) {
    PanelSetting(mode, StatusBarOf(obj)->Bar(), cut, req, reply);
    return 0;
  }
  CommonWordsFirst(kStatusBarRows, mode, obj, req, reply);
  return 0;
}

}  // namespace kiv
