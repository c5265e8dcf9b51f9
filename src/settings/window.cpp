#include "settings/window.h"

#include <cmath>

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "objects/windows.h"
#include "settings/common.h"
#include "settings/drawing.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

KivWindow* WindowOf(KivObject* obj) {
  KivWindow* w = obj ? obj->AsWindow() : nullptr;
  if (!w) FailGone();
  return w;
}

QVariant PropOf(KivObject* obj, const char16_t* key) { return WindowOf(obj)->Prop(QString::fromUtf16(key)); }

const QStringList& InitialStateWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("中央"), QStringLiteral("最大化"),
                                    QStringLiteral("最小化")};
  return words;
}

QString ReadKind(KivObject* obj, const SettingRequest&) {
  return ItemOfList(int(ToNumber(PropOf(obj, u"種類").toString())), WindowKindWords());
}

void WriteKind(KivObject* obj, const SettingRequest& req) {
  SetWindowKind(WindowOf(obj), IndexInList(req.ValueText, WindowKindWords()));
}

QString ReadInitialState(KivObject* obj, const SettingRequest&) {
  qint32 n = 0;
  ToInt32(ToNumber(PropOf(obj, u"初期状態").toString()), n);
  return ItemOfList(n, InitialStateWords());
}

void WriteInitialState(KivObject* obj, const SettingRequest& req) {
  const int i = int(InitialStateWords().indexOf(req.ValueText));
  WindowOf(obj)->SetProp(QStringLiteral("初期状態"), i >= 0 ? double(i) : req.Number);
}

QString ReadTopMost(KivObject* obj, const SettingRequest&) { return BoolText(PropOf(obj, u"最前面").toBool()); }

void WriteTopMost(KivObject* obj, const SettingRequest& req) {
  KivWindow* w = WindowOf(obj);
  w->SetProp(QStringLiteral("最前面"), req.Number != 0);
  SetTopMost(w, req.Number != 0);
}

QString ReadOpacity(KivObject* obj, const SettingRequest&) { return NumberText(PropOf(obj, u"透明度").toDouble()); }

void WriteOpacity(KivObject* obj, const SettingRequest& req) {
  KivWindow* w = WindowOf(obj);
  w->SetProp(QStringLiteral("透明度"), req.Number);
  qint32 percent = 0;
  if (!ToInt32(req.Number, percent)) percent = req.Number < 0 ? -1000 : 1000;
  SetWindowOpacity(w, percent);
}

const SettingRows kWindowRows = {
    {u"初期状態", ReadWrite, ReadInitialState, WriteInitialState},
    {u"種類", ReadWrite, ReadKind, WriteKind},
    {u"透明度", ReadWrite, ReadOpacity, WriteOpacity},
    {u"最前面", ReadWrite, ReadTopMost, WriteTopMost},
};

}  // namespace

// A failing step of the window's own words is skipped; the word is still answered.
int WindowSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  bool took = false;
  try {
    took = RunSettingRows(kWindowRows, mode, obj, req, reply) || DrawingSetting(mode, obj, req, reply, DrawingOnWindow);
  } catch (const EngineFailure& f) {
    if (f.number == 340) throw;
    took = true;
  }
  if (took) return -1;
  if (CommonSetting(mode, obj, req, reply) == -1) return -1;
  FailNoSetting();
}

}  // namespace kiv
