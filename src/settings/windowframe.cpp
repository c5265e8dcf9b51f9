// The words of a window's frame and effects: its kind, icon, title-bar
// buttons and system menu, taskbar entry, opacity, staying in front and the
// shape of its picture.
#include <QIcon>
#include <QPixmap>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/restext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/pictures.h"
#include "objects/windows.h"
#include "settings/window.h"
#include "window/kivwindow.h"
#include "window/shape.h"

namespace kiv {

namespace {

using R = const SettingRequest&;
using O = KivObject*;

QVariant PropOf(O o, const QString& key) { return WindowOfObject(o)->Prop(key); }

// The hints a window has without a hint of its own, as a frame of kind 0.
Qt::WindowFlags EffectiveFlags(const KivWindow* w) {
  Qt::WindowFlags f = w->windowFlags();
  if (f & Qt::FramelessWindowHint) return f & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
  if (!(f & Qt::CustomizeWindowHint))
    f |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  return f;
}

// A frame change hides the window and may make it anew: it is shown again at its place and size.
void SetFrameFlags(KivWindow* w, Qt::WindowFlags f) {
  const bool shown = w->isVisible();
  const QRect place = w->geometry();
  w->setWindowFlags(f);
  w->setGeometry(place);
  RefreshWindowFrame(w);
  if (shown) w->show();
}

// The title-bar bits of the window style, as システムメニュー, 最小化ボタン and 最大化ボタン read them.
enum TitleBarBit : int { SysMenuBit = 0x80000, MinimizeBit = 0x20000, MaximizeBit = 0x10000 };

// What the program wrote since the kind was set, else what the frame has.
int TitleBarBits(const KivWindow* w) {
  const QVariant kept = w->Prop(TitleBarBitsProp());
  if (kept.isValid()) return kept.toInt();
  const Qt::WindowFlags f = EffectiveFlags(w);
  return (f.testFlag(Qt::WindowSystemMenuHint) ? SysMenuBit : 0) |
         (f.testFlag(Qt::WindowMinimizeButtonHint) ? MinimizeBit : 0) |
         (f.testFlag(Qt::WindowMaximizeButtonHint) ? MaximizeBit : 0);
}

// Qt shows no title-bar button without the system menu and puts the menu back
// whenever a button is on, so the bits are kept and the frame gets what it can
// show of them; a frame without a title bar keeps its look.
void SetTitleBarBit(KivWindow* w, TitleBarBit bit, bool on) {
  int bits = TitleBarBits(w);
  bits = on ? bits | bit : bits & ~bit;
  w->SetProp(TitleBarBitsProp(), bits);
  if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  const bool menu = bits & SysMenuBit;
  Qt::WindowFlags f = EffectiveFlags(w) | Qt::CustomizeWindowHint;
  f.setFlag(Qt::WindowSystemMenuHint, menu);
  f.setFlag(Qt::WindowCloseButtonHint, menu);
  f.setFlag(Qt::WindowMinimizeButtonHint, menu && (bits & MinimizeBit));
  f.setFlag(Qt::WindowMaximizeButtonHint, menu && (bits & MaximizeBit));
  SetFrameFlags(w, f);
}

QString ReadTitleBarBit(O o, TitleBarBit bit) { return BoolText(TitleBarBits(WindowOfObject(o)) & bit); }

// Read back only: a Qt window has no taskbar switch of its own.
QString ReadTaskbar(O o, R) {
  const QVariant v = PropOf(o, QStringLiteral("タスクバー表示"));
  return BoolText(v.isValid() ? v.toBool() : true);
}

void WriteTaskbar(O o, R r) { WindowOfObject(o)->SetProp(QStringLiteral("タスクバー表示"), r.Number != 0); }

// The index-th icon of the file in its two sizes; a file without it gives no icon.
QIcon IconOfFile(const QString& path, int index) {
  FileIcons icons;
  if (ExtractFileIcons(path, index, icons) != IconLookup::Found) return QIcon();
  QIcon icon;
  if (!icons.Small.isNull()) icon.addPixmap(QPixmap::fromImage(icons.Small));
  if (!icons.Large.isNull()) icon.addPixmap(QPixmap::fromImage(icons.Large));
  return icon;
}

QString ReadKind(O o, R) {
  return ItemOfList(int(ToNumber(PropOf(o, QStringLiteral("種類")).toString())), WindowKindWords());
}

void WriteKind(O o, R r) { SetWindowKind(WindowOfObject(o), IndexInList(r.ValueText, WindowKindWords())); }

// The text as written is what reads back; an empty one takes the icon away and nothing else.
void WriteIcon(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  w->SetProp(QStringLiteral("アイコン"), r.ValueText);
  QString path;
  qint16 index = 0;
  SplitQuoted(r.ValueText, u",", {path, index});
  if (path.isEmpty()) {
    w->setWindowIcon(QIcon());
    return;
  }
  w->setWindowIcon(IconOfFile(path, index));
}

void WriteOpacity(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  w->SetProp(QStringLiteral("透明度"), r.Number);
  qint32 percent = 0;
  if (!ToInt32(r.Number, percent)) percent = r.Number < 0 ? -1000 : 1000;
  SetWindowOpacity(w, percent);
}

void WriteTopMost(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  w->SetProp(QStringLiteral("最前面"), r.Number != 0);
  SetTopMost(w, r.Number != 0);
}

// The shape comes from the picture, so a window shaped by it is borderless;
// a JPEG picture has no exact colour to cut away.
void WriteShape(O o, R r) {
  KivWindow* w = WindowOfObject(o);
  if (ToNumber(w->Prop(QStringLiteral("種類")).toString()) != 2) SetWindowKind(w, 2);
  const QString ext = ExtensionOf(GetHandleText(qint64(o->Id())));
  if (ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg")) {
    RaiseErrorText(QStringLiteral("「変形」設定項目を利用する場合は、「絵」設定項目にJPEG形式は指定できません。"), 999, 64,
                   QString(), QString(), -1);
    return;
  }
  const bool on = r.Number != 0;
  w->SetProp(QStringLiteral("変形"), on);
  if (KIV().HostedMode) return;
  if (on) SetWindowShape(w);
  else RefreshWindowFrame(w);
}

const SettingRows kFrameRows = {
    {u"種類", ReadWrite, ReadKind, WriteKind},
    {u"アイコン", ReadWrite, [](O o, R) { return PropOf(o, QStringLiteral("アイコン")).toString(); }, WriteIcon},
    {u"タスクバー表示", ReadWrite, ReadTaskbar, WriteTaskbar},
    {u"最小化ボタン", ReadWrite, [](O o, R) { return ReadTitleBarBit(o, MinimizeBit); },
     [](O o, R r) { SetTitleBarBit(WindowOfObject(o), MinimizeBit, r.Number != 0); }},
    {u"最大化ボタン", ReadWrite, [](O o, R) { return ReadTitleBarBit(o, MaximizeBit); },
     [](O o, R r) { SetTitleBarBit(WindowOfObject(o), MaximizeBit, r.Number != 0); }},
    {u"システムメニュー", ReadWrite, [](O o, R) { return ReadTitleBarBit(o, SysMenuBit); },
     [](O o, R r) { SetTitleBarBit(WindowOfObject(o), SysMenuBit, r.Number != 0); }},
    {u"透明度", ReadWrite, [](O o, R) { return NumberText(PropOf(o, QStringLiteral("透明度")).toDouble()); },
     WriteOpacity},
    {u"最前面", ReadWrite, [](O o, R) { return BoolText(PropOf(o, QStringLiteral("最前面")).toBool()); },
     WriteTopMost},
    {u"変形", ReadWrite, [](O o, R) { return BoolText(PropOf(o, QStringLiteral("変形")).toBool()); }, WriteShape},
};

}  // namespace

bool WindowFrameSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return RunSettingRows(kFrameRows, mode, obj, req, reply);
}

}  // namespace kiv
