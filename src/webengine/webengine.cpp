// The browser on QtWebEngine, built as a module of its own (libkivbrowser.so)
// that the engine opens with its first browser. It knows nothing of the
// engine: it reports through the callbacks of BrowserBackend.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "platform/browserbackend.h"

namespace kiv {
namespace {

class WebEngineBackend;

// The page a captured new-window request goes to: it takes the address of the
// first navigation, hands it on and loads nothing.
class CapturePage : public QWebEnginePage {
 public:
  CapturePage(std::function<void(const QString&)> take, QObject* parent)
      : QWebEnginePage(parent), take_(std::move(take)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (done_) return false;
    done_ = true;
    const QString address = url.toString();
    auto take = take_;
    // the program's procedure runs after the web engine has its answer
    QTimer::singleShot(0, parent(), [take, address] { take(address); });
    deleteLater();
    return false;
  }

 private:
  std::function<void(const QString&)> take_;
  bool done_ = false;
};

class KivWebPage : public QWebEnginePage {
 public:
  KivWebPage(WebEngineBackend* owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

 protected:
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  WebEngineBackend* owner_;
};

class WebEngineBackend : public QObject, public BrowserBackend {
 public:
  explicit WebEngineBackend(QWidget* parent) : QObject(nullptr) {
    view_ = new QWebEngineView(parent);
    setParent(view_);  // goes with its view
    page_ = new KivWebPage(this, view_);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
      ready_ = 1;
      if (LoadStarted) LoadStarted();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) {
      ready_ = 4;
      ReportTitle(page_->title(), true);
      if (LoadFinished) LoadFinished();
      if (HistoryChanged) HistoryChanged();
    });
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl&) {
      if (HistoryChanged) HistoryChanged();
    });
    connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& t) { ReportTitle(t, false); });
    connect(page_, &QWebEnginePage::linkHovered, this, [this](const QString& t) {
      if (StatusChanged) StatusChanged(t);
    });
    connect(page_, &QWebEnginePage::loadProgress, this, [this](int p) {
      if (Progress) Progress(p);
    });
    view_->installEventFilter(this);
  }

  QWidget* View() override { return view_; }
  QWidget* InputTarget() override {
    QWidget* proxy = view_->focusProxy();
    return proxy ? proxy : view_;
  }
  void Navigate(const QString& address) override {
    ready_ = 1;
    QUrl url = QUrl::fromUserInput(address);
    page_->load(url);
  }
  QString LocationURL() override { return page_->url().toString(); }
  int ReadyState() override { return ready_; }
  void Refresh() override { page_->triggerAction(QWebEnginePage::Reload); }
  void GoHome() override { Navigate(QStringLiteral("about:blank")); }
  void GoBack() override { page_->triggerAction(QWebEnginePage::Back); }
  void GoForward() override { page_->triggerAction(QWebEnginePage::Forward); }
  bool CanGoBack() override { return page_->history()->canGoBack(); }
  bool CanGoForward() override { return page_->history()->canGoForward(); }

  QVariant RunScript(const QString& script, int timeoutMs, bool& ok) override {
    struct Answer {
      bool came = false;
      QVariant value;
      QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page_->runJavaScript(script, [answer](const QVariant& v) {
      answer->came = true;
      answer->value = v;
      if (answer->loop) answer->loop->quit();
    });
    if (!answer->came) {
      QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
      QPointer<QWebEngineView> alive = view_;
      loop.exec();
      if (!alive) {
        ok = false;
        return QVariant();
      }
    }
    ok = answer->came;
    return answer->value;
  }

  // A new window the page asks for: a capture page when the owner takes it,
  // else a plain browser window of its own.
  QWebEnginePage* NewWindow() {
    if (WantsNewWindow && WantsNewWindow()) {
      QPointer<WebEngineBackend> self = this;
      return new CapturePage(
          [self](const QString& address) {
            if (self && self->CapturedNewWindow) self->CapturedNewWindow(address);
          },
          this);
    }
    auto* window = new QWebEngineView();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(800, 600);
    window->show();
    return window->page();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished) WatchFocusProxy();
    if (watched != view_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
      if (FocusChanged) FocusChanged(e->type() == QEvent::FocusIn);
    }
    return false;
  }

 private:
  // While a page loads, the title the web engine makes up from the address
  // (before the page's own title is read) is held back; the load's end
  // reports whatever title the page has.
  void ReportTitle(const QString& title, bool loadEnded) {
    if (!TitleChanged || title.isEmpty()) return;
    const QUrl url = page_->url();
    const bool madeUp = title == url.toString() || title == url.toDisplayString() || title == url.fileName() ||
                        title == url.host() || url.toDisplayString(QUrl::RemoveScheme).endsWith(title);
    if (madeUp && !loadEnded && ready_ == 1) return;
    TitleChanged(title);
  }

  // the render child takes the focus; it is made with the first page
  void WatchFocusProxy() {
    QWidget* proxy = view_->focusProxy();
    if (proxy && proxy != watched_) {
      watched_ = proxy;
      proxy->installEventFilter(this);
    }
  }

  QWebEngineView* view_ = nullptr;
  KivWebPage* page_ = nullptr;
  QPointer<QWidget> watched_;
  int ready_ = 0;
};

QWebEnginePage* KivWebPage::createWindow(WebWindowType) { return owner_->NewWindow(); }

}  // namespace
}  // namespace kiv

extern "C" Q_DECL_EXPORT kiv::BrowserBackend* kiv_make_browser_backend(QWidget* parent) {
  return new kiv::WebEngineBackend(parent);
}
