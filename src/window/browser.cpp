// The browser object and what its page reports: loading, downloading, title,
// status text, history, progress, focus, and the new windows a page asks for,
// which run the program's 「…で新しいウィンドウ」 procedure instead of opening.
#include "window/browser.h"

#include "engine/commands.h"
#include "engine/engine.h"
#include "platform/browserbackend.h"
#include "window/eventsink.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

const QString kType = QStringLiteral("ブラウザ");

// Title and status run their procedures only when the text changes.
void UpdateText(xEventHandle& sink, QString& kept, const QString& text, const char16_t* suffix) {
  if (text == kept) return;
  // The new text is stored before the procedure runs, so the procedure reads the new text, and a
  // repeat of the same report during it stops at the test above.
  kept = text;
  sink.Plain(kType, QString::fromUtf16(suffix));
}

}  // namespace

// The backend's view serves as the control's widget, so the backend must exist before this object;
// it is only borrowed here and goes with the view.
KivBrowserObject::KivBrowserObject(BrowserBackend* backend, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(backend->View(), controlName, index, window), backend_(backend) {}

void KivBrowserObject::reload() { backend_->Refresh(); }
void KivBrowserObject::home() { backend_->GoHome(); }
void KivBrowserObject::forward() { backend_->GoForward(); }
void KivBrowserObject::GoBack() { backend_->GoBack(); }

KivObject* MakeBrowser(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  BrowserBackend* backend = MakeBrowserBackend(parent);
  // Without a backend no object is made, so callers have to expect null.
  if (!backend) return nullptr;
  return new KivBrowserObject(backend, controlName, index, window);
}

void ConnectBrowserSink(xEventHandle& sink, KivObject* obj) {
  auto* browser = qobject_cast<KivBrowserObject*>(obj);
  if (!browser) return;
  sink.xWebEvent = browser;
  BrowserBackend* b = browser->Backend();
  // The callbacks are kept by the backend and may be called when the sink or the object has gone,
  // so they hold guarded pointers and test them at each call.
  QPointer<xEventHandle> s = &sink;
  QPointer<KivBrowserObject> o = browser;
  b->LoadStarted = [s] {
    if (s) s->Plain(kType, QStringLiteral("の読み込み開始"));
    // Tested again, because the procedure run by the line before may have destroyed the sink.
    if (s) s->Plain(kType, QStringLiteral("のダウンロード開始"));
  };
  b->LoadFinished = [s] {
    if (s) s->Plain(kType, QStringLiteral("のダウンロード完了"));
    if (s) s->Plain(kType, QStringLiteral("の読み込み完了"));
  };
  b->HistoryChanged = [s, o] {
    if (!s || !o) return;
    s->Web_CanBack = o->Backend()->CanGoBack();
    s->Web_CanForward = o->Backend()->CanGoForward();
  };
  b->TitleChanged = [s](const QString& t) {
    if (s) UpdateText(*s, s->Web_Title, t, u"のタイトル変更");
  };
  b->StatusChanged = [s](const QString& t) {
    if (s) UpdateText(*s, s->Web_Status, t, u"の状況が変わる");
  };
  b->Progress = [](int p) {
    if (KIV().ProgressOn) NotifyProgress(p, 100);
  };
  b->FocusChanged = [s, o](bool in) {
    KivWindow* w = s ? s->OwnerWindow() : nullptr;
    if (!w || !o) return;
    if (in) w->X_Enter(kType, o);
    else w->X_Leave(kType, o);
  };
  b->WantsNewWindow = [s, o] {
    KivWindow* w = s ? s->OwnerWindow() : nullptr;
    // True only when the window has a procedure for this browser's new windows; with the sink, its
    // window or the object gone the answer is false.
    return w && o && w->FindEvent(kType, QStringLiteral("で新しいウィンドウ"), o) != nullptr;
  };
  b->CapturedNewWindow = [s](const QString& address) {
    if (!s) return;
    // Stored first, so that the procedure can read the address that was asked for.
    s->Web_NewUrl = address;
    s->Plain(kType, QStringLiteral("で新しいウィンドウ"));
  };
}

}  // namespace kiv
