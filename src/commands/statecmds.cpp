// The commands that act on one object as a whole: hide, change a setting, make
// sure it exists, stop, close, focus, z-order, redraw, and これ for a stretch.
#include <QApplication>

#include "commands/objectcmds.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "window/names.h"
#include "objects/objects.h"
#include "window/objectstate.h"
#include "settings/dispatch.h"
#include "media/mediastate.h"
#include "window/canvas.h"
#include "window/controltypes.h"

namespace kiv {

namespace {

KivObject* Found(const QString& text, bool quiet) {
  QString t = text;
  qsizetype pos = -1;
  return FindObject(t, quiet, false, pos);
}

// The widget an object stands on (a window's own window).
QWidget* WidgetOf(KivObject* obj) {
  if (!obj) return nullptr;
  if (KivWindow* w = obj->AsWindow()) return w;
  return obj->Widget();
}

void SetVisible(QObject* o, bool visible) {
  if (auto* obj = qobject_cast<KivObject*>(o); obj && obj->HasMember("Visible")) obj->setProperty("Visible", visible);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
}

// A kind word without a number reaches only the family's template, which 使う
// does not count as the object.
bool OnlyTheTemplate(const QString& text, KivObject* found) {
  const ControlType* row = ObjectTypeOf(text);
  if (!row || text != QStringView(row->word) || !found || found->AsWindow()) return false;
  KivWindow* w = CurrentWindowOrMain();
  return !(w && w->CollObj && w->CollObj->Object(ObjectNameKey(text)));
}

// A control closed by 閉じる goes with its names, as 消す does.
void CloseObject(KivObject* obj) {
  if (KivWindow* w = obj->AsWindow()) {
    if (w != Objects().MainWindow) CloseByProgram(w);
    return;
  }
  DeleteObj(obj);
}

}  // namespace

void CmdHide(StatementRecord& rec) {
  if (rec.WoArg.isEmpty()) {
    SetVisible(Turtle().Sprite.data(), false);
    return;
  }
  if (KivObject* obj = Found(rec.WoArg, false)) SetVisible(obj, false);
}

void CmdChange(StatementRecord& rec) { SetObjSetting(rec.WoArg, rec.HeArg); }

void CmdUse(StatementRecord& rec) {
  KivObject* found = Found(rec.WoArg, true);
  if (found && !OnlyTheTemplate(Trim(rec.WoArg), found)) return;
  QString toshite = QStringLiteral("として");
  BindParticlesVar(rec, {&toshite});
  QString kind = rec.WoArg, name = toshite;
  CreateObjectByKind(kind, name, false);
}

void CmdAbort(StatementRecord& rec) {
  const QString& what = rec.WoArg;
  // printing and transfers have no document or download to abandon yet
  if (what == QStringLiteral("ダウンロード") || what == QStringLiteral("印刷")) return;
  // a browser stops loading: its facade or its view has the slot stop()
  KivObject* obj = Found(what, true);
  for (QObject* o : {static_cast<QObject*>(obj), static_cast<QObject*>(WidgetOf(obj))}) {
    if (o && o->metaObject()->indexOfMethod("stop()") >= 0) {
      QMetaObject::invokeMethod(o, "stop");
      return;
    }
  }
  RaiseError(41, IconInformation, QStringLiteral("中止する対象"));
}

void CmdClose(StatementRecord& rec) {
  if (!rec.WoArg.isEmpty()) {
    if (KivObject* obj = Found(rec.WoArg, false)) CloseObject(obj);
  } else {
    auto* active = qobject_cast<KivWindow*>(QApplication::activeWindow());
    if (!active) active = KIV().CurrentWindow.data();
    if (active && active != Objects().MainWindow) CloseByProgram(active);
  }
  PumpMessages();
}

void CmdCancelClose(StatementRecord&) { Objects().RefuseClose = true; }

void CmdFocus(StatementRecord& rec) {
  KivObject* obj = Found(rec.HeArg, false);
  QWidget* w = WidgetOf(obj);
  if (!w) return;
  if (obj->AsWindow()) w->activateWindow();
  else w->setFocus(Qt::OtherFocusReason);
}

void CmdBringToFront(StatementRecord& rec) {
  if (QWidget* w = WidgetOf(Found(rec.WoArg, true))) w->raise();
}

void CmdSendToBack(StatementRecord& rec) {
  if (QWidget* w = WidgetOf(Found(rec.WoArg, true))) w->lower();
}

// The drawing kept in the canvas image is what its paint shows.
void CmdRedraw(StatementRecord& rec) {
  KivObject* obj = Found(rec.WoArg, false);
  if (!obj) return;
  if (KivWindow* w = obj->AsWindow()) w->Canvas()->update();
  if (QWidget* w = WidgetOf(obj)) w->update();
}

void CmdAboutObject(StatementRecord& rec) {
  ObjectState& s = Objects();
  s.PrevThisObject = s.ThisObject;
  s.ThisObject = Found(rec.HeArg, false);
}

void CmdAboutObjectEnd(StatementRecord&) {
  ObjectState& s = Objects();
  if (!s.ThisObject) {
    RaiseErrorText(QStringLiteral("「～について」が使われていません。"), 91, IconInformation);
    return;
  }
  s.ThisObject = s.PrevThisObject;
}

}  // namespace kiv
