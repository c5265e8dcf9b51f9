/*
 * Turns one item addition into an entry on a toolbar, a status bar or a tab strip. The three
 * functions taking an ItemAddition cast the object to their own type and do nothing when it is of
 * another. AddToolbarItem hands its item on to AddToolbarButton, which can also be called
 * directly.
 */
#include "objects/baradders.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "objects/itemadders.h"
#include "window/statusbar.h"
#include "window/tabstrip.h"
#include "window/toolbar.h"

namespace kiv {

void AddToolbarButton(KivToolbarObject* toolbar, const QString& caption, const QString& pictureSpec) {
  KivToolbar* bar = toolbar->Bar();
  ToolButtonData d;
  if (caption == QStringLiteral("-")) {
    d.style = 4;
    bar->Append(d);
    return;
  }
  // The caption doubles as the key, so this test keeps captions unique; gaps have returned before
  // it and may repeat.
  if (bar->IndexOfKey(caption)) {
    RaiseError(111, IconInformation, caption);
    return;
  }
  d.caption = d.key = caption;
  if (!pictureSpec.isEmpty()) {
    d.image = ToolbarPictureIndex(toolbar, pictureSpec);
    // Leaves before Append, so no button without its picture reaches the bar.
    if (d.image == 0) return;
    d.toolTip = caption;
  }
  bar->Append(d);
}

void AddToolbarItem(KivObject* obj, const ItemAddition& a) {
  if (auto* t = qobject_cast<KivToolbarObject*>(obj)) AddToolbarButton(t, a.item, a.pictureSpec);
}

// The words of the built-in panels; any other text is a text panel showing it.
void AddStatusPanelItem(KivObject* obj, const ItemAddition& a) {
  auto* s = qobject_cast<KivStatusBarObject*>(obj);
  if (!s) return;
  static const struct {
    const char16_t* word;
    int style;
  } kPanelWords[] = {{u"大文字ロック", 1}, {u"テンキーロック", 2}, {u"インサートキー", 3},
                     {u"時間", 5},         {u"日付", 6},           {u"カナロック", 7}};
  StatusPanelData d;
  d.text = a.item;
  for (const auto& w : kPanelWords) {
    // The whole text must match: 時間 gives style 5 and an empty text, 時間割 stays a text panel.
    if (a.item != QStringView(w.word)) continue;
    d.style = w.style;
    d.text.clear();
  }
  s->Bar()->Append(d);
}

// A tab added one by one has no key; a host's own window takes none.
void AddTabItem(KivObject* obj, const ItemAddition& a) {
  auto* t = qobject_cast<KivTabStripObject*>(obj);
  if (!t || KIV().HostedMode) return;
  t->Bar()->addTab(a.item);
}

}  // namespace kiv
