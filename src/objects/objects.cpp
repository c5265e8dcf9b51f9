/*
 * Starts the object layer for a run and keeps its shared records right as windows go. InitObjects
 * clears away the earlier run's windows, replaces the ObjectState, settles which window is main
 * and fills the plug-in table again. WindowGone then takes a single window out of the registries
 * and redirects whatever still points at it. The order in InitObjects matters, because
 * UnloadPreviousWindows finds the dialog, printer and drive objects through the state that is
 * about to be replaced. The remaining functions are short bridges from the engine to lookup,
 * plug-ins and the hook table.
 */
#include "objects/objects.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "objects/objecthooks.h"
#include "objects/lookup.h"
#include "objects/plugin.h"
#include "platform/dialogs.h"
#include "window/canvas.h"
#include "window/names.h"
#include "window/objectstate.h"

namespace kiv {

ObjectHookTable& ObjectHooks() { return KIV_SUBSYSTEM_STATE(ObjectHookTable); }

void NoteSettingHandler(KivObject* obj) {
  if (ObjectHooks().NoteSettingHandler) ObjectHooks().NoteSettingHandler(obj);
}

void ForgetSettingHandler(const KivObject* obj) {
  if (obj) Objects().HandlerCache.Remove(KivCollection::IdKey(obj->Id()));
}

// Does nothing without an engine or a main window. UnloadPreviousWindows relies on this: it clears
// MainWindow first, so windows it frees change no records here.
void WindowGone(KivWindow* window) {
  if (!engine_detail::g_engine || !Objects().MainWindow.data()) return;
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  // Null when the main window itself is going, so nothing below falls back to a window that is
  // being destroyed.
  KivWindow* main = s.MainWindow == window ? nullptr : s.MainWindow.data();
  const QString key = s.WindowList.KeyOf(window->Facade());
  if (!key.isEmpty()) {
    s.WindowList.Remove(key);
    // The count never drops below 1 here: 2 becomes 1, and 1 stays.
    if (s.WindowCount > 1) --s.WindowCount;
  }
  ForgetSettingHandler(window->Facade());
  if (!e.CurrentWindow || e.CurrentWindow == window) e.CurrentWindow = main;
  QPointer<QWidget>& canvas = EventState().TurtleCanvas;
  if (!canvas || canvas == window->Canvas() || window->isAncestorOf(canvas))
    canvas = main ? main->Canvas() : nullptr;
}

namespace {

const char16_t* const kBuiltInPlugins[][2] = {
    {u"メール", u"KIVExtra.MailClass"},       {u"スージー", u"KIVExtra.Susie"},
    {u"エクセル", u"KIVExtra.OfficeExcel"},   {u"ワード", u"KIVExtra.OfficeWord"},
    {u"ＣＰＵ", u"KIVExtra.InfoCPU"},         {u"ＦＴＰ", u"KIVExtra.FTP"},
    {u"バイナリ操作", u"KIVExtra.Binary"},    {u"ファイル情報", u"KIVExtra.File"},
    {u"メモリ", u"KIVExtra.InfoMemory"},      {u"マウスカーソル", u"KIVExtra.Mouse"},
    {u"ダイレクト３Ｄ", u"KIVDirectX.Dx3DKIV"}, {u"ダイレクトサウンド", u"KIVDirectX.DxSdKIV"},
};

}  // namespace

void UnloadPreviousWindows() {
  ObjectState& s = Objects();
  // Guarded pointers, because freeing one object may take another with it; such an entry reads as
  // null and is skipped below.
  QList<QPointer<QObject>> old;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* k = qobject_cast<KivWindow*>(w); k && k->MadeByRun) old << w;
  for (QObject* o : {static_cast<QObject*>(s.DialogObject.data()), static_cast<QObject*>(s.PrinterObject.data()),
                     static_cast<QObject*>(s.DriveObject.data())})
    if (o) old << o;
  s.MainWindow = nullptr;  // a window going now leaves CurrentWindow alone
  for (const QPointer<QObject>& o : old) {
    if (!o) continue;
    if (auto* w = qobject_cast<QWidget*>(o.data())) w->hide();
    o->deleteLater();
  }
  // deleteLater only posts an event. Delivering it here frees the objects before the caller goes
  // on, and only the application's own thread may do that.
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void InitObjects() {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  const bool gui = HasWidgetApplication();
  if (gui && !e.HostedMode) UnloadPreviousWindows();
  // Must be read before the state is replaced, or a host's main window would be lost.
  QPointer<KivWindow> main = e.HostedMode ? s.MainWindow : QPointer<KivWindow>();
  s = ObjectState();
  if (gui && !e.HostedMode) {
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    main = new KivWindow();
    main->MadeByRun = true;
    e.CurrentWindow = main;
  }
  s.MainWindow = main;
  KivWindow* current = e.CurrentWindow.data();
  EventState().TurtleCanvas = current ? current->Canvas() : nullptr;
  EventState().InputState = InputStateRecord();
  for (const auto& row : kBuiltInPlugins) {
    const QString name = QString::fromUtf16(row[0]);
    s.PluginTable.AddText(ObjectNameKey(name), name, QString::fromUtf16(row[1]));
  }
}

void ShowPausedWindow() {
  KivWindow* w = KIV().CurrentWindow.data();
  if (w && w->isVisible()) w->show();
}

QObject* FindProgramObject(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo) {
  return FindObject(text, quiet, wantPlugin, posOfNo);
}

Fallback RunPluginCommand(StatementRecord& rec, ObjectCommandText& text) {
  if (!text.part.isEmpty())
    if (KivPluginObject* plugin = PluginObjectNamed(text.head))
      return plugin->RunCmd(text.part, rec.WoArg) ? Fallback::Declined : Fallback::Handled;
  return Fallback::NotMine;
}

// The host's side of the engine object that is about program objects.
QString KIVEngine::GetObjName(QObject* ObhWnd) { return ObjectDisplayName(ObjectOf(ObhWnd)); }

// Null ends hosted mode but leaves CurrentWindow as it was.
void KIVEngine::SetObj(KivWindow* Ob) {
  if (Ob) CurrentWindow = Ob;
  HostedMode = Ob != nullptr;
}

}  // namespace kiv
