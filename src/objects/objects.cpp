#include "objects/objects.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "objects/dispatch.h"
#include "objects/lookup.h"
#include "objects/names.h"
#include "objects/plugin.h"
#include "objects/state.h"
#include "platform/modules.h"
#include "window/windowside.h"

namespace kiv {

ObjectState& Objects() { return KIV_SUBSYSTEM_STATE(ObjectState); }

KivWindow* CurrentWindowOrMain() {
  KIVEngine& e = KIV();
  if (!e.CurrentWindow) e.CurrentWindow = Objects().MainWindow;
  return e.CurrentWindow.data();
}

void SetThatObject(KivObject* obj) {
  Objects().ThatObject = obj;
  KIV().ResultValue = ObjectMark();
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

void InitObjects() {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  const bool windows = WindowsOpen();
  if (windows && !e.HostedMode) UnloadPreviousWindows();
  QPointer<KivWindow> main = e.HostedMode ? s.MainWindow : QPointer<KivWindow>();
  s = ObjectState();
  s.MainWindow = main;
  if (windows) StartWindowObjects();
  for (const auto& row : kBuiltInPlugins) {
    const QString name = QString::fromUtf16(row[0]);
    s.PluginTable.AddText(ObjectNameKey(name), name, QString::fromUtf16(row[1]));
  }
}

QObject* FindProgramObject(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo) {
  return FindObject(text, quiet, wantPlugin, posOfNo);
}

void ReleasePluginsAtEnd() {
  if (WindowsOpen()) ReleasePluginWrappers();
}

Fallback RunPluginCommand(StatementRecord& rec, ObjectCommandText& text) {
  if (!text.part.isEmpty() && (WindowsOpen() || NamesPlugin(text.head)))
    if (KivPluginObject* plugin = PluginObjectNamed(text.head))
      return plugin->RunCmd(text.part, rec.WoArg) ? Fallback::Declined : Fallback::Handled;
  return Fallback::NotMine;
}

// The host's side of the engine object that is about program objects.
QString KIVEngine::GetObjName(QObject* ObhWnd) { return ObjectDisplayName(ObjectOf(ObhWnd)); }

void KIVEngine::SetObj(KivWindow* Ob) {
  if (Ob) CurrentWindow = Ob;
  HostedMode = Ob != nullptr;
}

}  // namespace kiv
