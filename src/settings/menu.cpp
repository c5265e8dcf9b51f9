// The settings of menu entries: on the entry itself (それ) and on the object
// メニュー with a path of entry names (「メニューのファイルの開くのチェック」).
#include "settings/menu.h"

#include <QAction>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/hostapi.h"
#include "engine/textkit.h"
#include "menus/menus.h"
#include "window/keynames.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

KivMenuEntryObject* EntryOf(KivObject* obj) { return static_cast<KivMenuEntryObject*>(obj); }

// The value as written, evaluated once: the dispatch has evaluated it unless
// it holds a separator.
QString ValueOf(const SettingRequest& req) {
  if (NextSeparator(req.RawText, 0, true) != 0) return EvalValue(req.RawText);
  return req.ValueText;
}

// False when the value is no truth value.
bool TruthOf(const SettingRequest& req, bool& value) {
  return SkipFailure([&] { value = ReadBooleanText(ValueOf(req)); });
}

// A new caption: the window's menus with icons are refreshed whole.
void Reapply(KivMenuEntryObject* e) {
  KivWindow* w = e->Window();
  if (w && w->IsMenuInitialized) RefreshMenuItems(w);
  else e->Apply();
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString ReadCheck(KivObject* o, const SettingRequest&) { return Flag(EntryOf(o)->Check); }
QString ReadEnable(KivObject* o, const SettingRequest&) { return Flag(EntryOf(o)->Enable); }
QString ReadVisible(KivObject* o, const SettingRequest&) { return Flag(EntryOf(o)->Visible); }
QString ReadText(KivObject* o, const SettingRequest&) { return EntryOf(o)->Text; }
QString ReadHandle(KivObject* o, const SettingRequest&) { return QString::number(EntryOf(o)->hWnd); }

void WriteCheck(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  TruthOf(req, e->Check);
  e->Apply();
}

void WriteEnable(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  TruthOf(req, e->Enable);
  e->Apply();
}

// Qt keeps a hidden action's place, so showing it again needs no position.
void WriteVisible(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  bool v = false;
  if (!TruthOf(req, v)) v = false;
  if (v == e->Visible) return;
  e->Visible = v;
  e->Apply();
}

void WriteText(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  const QString value = ValueOf(req);
  e->Text = value;
  e->Caption = e->ShortCutKeyName.isEmpty() ? value : value + u'\t' + e->ShortCutKeyName;
  if (QAction* a = e->Action(); a && a->isSeparator()) a->setSeparator(false);
  Reapply(e);
}

void WriteIcon(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  if (e->hWnd != 0) {
    RaiseErrorText(QStringLiteral("中に項目があるメニュー項目にはアイコンを設定できません。"), 999, IconInformation);
    return;
  }
  QString spec = ValueOf(req);
  bool isObject = false;
  e->Icon = LoadPictureSpec(spec, isObject);
  if (KivWindow* w = e->Window()) w->IsMenuOwnerDraw = true;
  // the icon shows at once, prepared or not
  SetMenuItemIcon(e, e->Icon);
}

void WriteShortcut(KivObject* o, const SettingRequest& req) {
  KivMenuEntryObject* e = EntryOf(o);
  const QString name = ValueOf(req);
  int code = 0, shift = 0;
  KeyNameToCode(name, code, shift);
  if (shift == 1 && code >= 47 && code <= 90)
    RaiseErrorText(QStringLiteral("ショートカットキーが正しくありません。"), 999, IconInformation);
  e->ShortCutKeyNo = code;
  e->ShortCutKeyShift = shift;
  e->ShortCutKeyName = name;
  if (e->hWnd != 0) {
    // the key is kept and still runs the popup's procedure
    RaiseErrorText(QStringLiteral("この項目にはショートカットキーを設定できません。"), 999, IconStop);
    return;
  }
  e->Caption = e->Text.section(u'\t', 0, 0) + u'\t' + name;
  Reapply(e);
}

const SettingRows kMenuItemRows = {
    {u"チェック", ReadWrite, ReadCheck, WriteCheck},
    {u"有効", ReadWrite, ReadEnable, WriteEnable},
    {u"表示", ReadWrite, ReadVisible, WriteVisible},
    {u"名前", ReadWrite, ReadText, WriteText},
    {u"ハンドル", ReadOnly, ReadHandle, nullptr},
    {u"アイコン", WriteOnly, nullptr, WriteIcon},
    {u"ショートカットキー", WriteOnly, nullptr, WriteShortcut},
};

// 「ファイルの「開く」のチェック」: the path before the last の, each part
// without its 「」, compared whole with the entries' TreePath.
KivMenuEntryObject* EntryOfPath(const QString& name, QString& word) {
  const qsizetype p = name.lastIndexOf(u'の');
  if (p < 0) {
    RaiseError(40, IconInformation, QStringLiteral("メニューの項目"), name);
    return nullptr;
  }
  word = name.mid(p + 1);
  const QString path = name.left(p);
  QStringList parts = SplitTopLevel(path, u"の", false);
  for (QString& part : parts) StripPair(part, u'「', u'」');
  const QString joined = parts.join(QStringLiteral("の"));
  for (KivMenuEntryObject* e : MenuEntries(KIV().CurrentWindow.data()))
    if (e->TreePath == joined) return e;
  RaiseError(108, IconInformation, path);
  return nullptr;
}

}  // namespace

int MenuObjectSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // an unknown word goes back to the dispatch, which knows a quiet probe from a use
  if (!RunSettingRows(kMenuItemRows, mode, EntryOf(obj), req, reply)) FailNoSetting();
  return 0;
}

int MenuItemSetting(int mode, SettingRequest& req, SettingReply& reply, KivObject* entry) {
  if (entry) return MenuObjectSetting(mode, entry, req, reply);
  QString word;
  KivMenuEntryObject* found = EntryOfPath(req.Name, word);
  if (!found) return 0;
  SettingRequest own = req;
  own.Name = word;
  SkipFailure([&] {
    if (!RunSettingRows(kMenuItemRows, mode, found, own, reply)) RaiseError(102, IconExclamation, word);
  });
  return 0;
}

}  // namespace kiv
