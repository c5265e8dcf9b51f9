// The web browser behind the browser object: one interface, implemented by a
// module of its own (libkivbrowser.so on QtWebEngine) that is opened with the
// first browser, so programs without one never load the web engine.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace kiv {

class BrowserBackend {
 public:
  virtual ~BrowserBackend() = default;

  // the view, a child of the parent given at creation
  virtual QWidget* View() = 0;
  // the widget that takes the user's clicks and keys
  virtual QWidget* InputTarget() = 0;

  virtual void Navigate(const QString& address) = 0;
  virtual QString LocationURL() = 0;
  // 0 before the first navigation, 1 from a navigation until its load ends, 4 after
  virtual int ReadyState() = 0;
  virtual void Refresh() = 0;
  virtual void GoHome() = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  // Runs a script in the page and waits (pumping events) at most `timeoutMs`
  // for its answer; `ok` false when none came.
  virtual QVariant RunScript(const QString& script, int timeoutMs, bool& ok) = 0;

  // What the page reports; set by the owner before the first navigation.
  std::function<void()> LoadStarted;
  std::function<void()> LoadFinished;           // also after a failed load
  std::function<void()> HistoryChanged;         // after each load or address change
  std::function<void(const QString&)> TitleChanged;
  std::function<void(const QString&)> StatusChanged;  // the hovered link
  std::function<void(int)> Progress;            // 0–100
  std::function<void(bool)> FocusChanged;
  // A page asks for a new window: true when the owner takes the request, and
  // then CapturedNewWindow gets the address instead of any window opening.
  std::function<bool()> WantsNewWindow;
  std::function<void(const QString&)> CapturedNewWindow;
};

// The entry point the module exports.
using MakeBrowserBackendFn = BrowserBackend* (*)(QWidget* parent);
inline constexpr const char* kMakeBrowserBackendSymbol = "kiv_make_browser_backend";

// A new browser under `parent`, owned by its view; none when the web engine is
// not installed (no module, no helper process, or a root process with its
// sandbox on).
BrowserBackend* MakeBrowserBackend(QWidget* parent);

}  // namespace kiv
