// The web browser object (ブラウザ): a control of the canvas whose page is
// shown by the browser module; its events reach the program through its sink.
#pragma once
#include "window/kivobject.h"

namespace kiv {

class BrowserBackend;
class xEventHandle;

class KivBrowserObject : public KivControlObject {
  Q_OBJECT
 public:
  KivBrowserObject(BrowserBackend* backend, const QString& controlName, int index, KivWindow* window);
  BrowserBackend* Backend() const { return backend_; }

  Q_INVOKABLE void reload();
  Q_INVOKABLE void home();
  Q_INVOKABLE void forward();
  Q_INVOKABLE void GoBack();

  // kept and read back only
  bool Offline = false;
  bool TheaterMode = false;

 private:
  BrowserBackend* backend_;  // owned by the view
};

KivObject* MakeBrowser(KivWindow* window, QWidget* parent, const QString& controlName, int index);
void ConnectBrowserSink(xEventHandle& sink, KivObject* obj);

}  // namespace kiv
