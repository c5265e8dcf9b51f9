// The engine-wide state of the object layer, owned by the engine object.
#pragma once
#include <QHash>
#include <QPointer>

#include <memory>

#include "window/collection.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

class xImgList;

// The one-character text in ResultValue that says それ is ThatObject.
inline const QString& ObjectMark() {
  static const QString mark(QChar(3));
  return mark;
}

// An object without a control, made on first mention and owned by the object
// state: it goes with the state (a fresh start of a run, the engine's end)
// unless something has freed it already.
class OwnedObject {
 public:
  OwnedObject() = default;
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  OwnedObject(OwnedObject&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  OwnedObject& operator=(OwnedObject&& other) noexcept {
    if (this != &other) {
      Free();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }
  ~OwnedObject() { Free(); }
  OwnedObject& operator=(KivObject* object) {
    if (object != object_) Free();
    object_ = object;
    return *this;
  }
  KivObject* data() const { return object_.data(); }
  operator KivObject*() const { return object_.data(); }

 private:
  void Free() { delete object_.data(); }
  QPointer<KivObject> object_;
};

struct ObjectState {
  QPointer<KivWindow> MainWindow;      // ウィンドウ０, hidden, without registries
  KivCollection WindowList;            // windows by name, library plug-ins by plug-in name
  KivCollection PluginTable;           // plug-in name → class text
  KivCollection HandlerCache;          // id → setting handler (filled by the settings dispatch)
  QPointer<KivObject> ThatObject;      // それ
  QPointer<KivObject> ThisObject;      // これ
  QPointer<KivObject> PrevThisObject;
  int WindowCount = 1;
  bool RefuseClose = false;            // 閉じない: the user's next close is refused once
  int EventDepth = 0;                  // event procedures running, nested
  bool InIdleWait = false;             // 待機 is waiting
  quint64 IdleRounds = 0;              // rounds of 待機 so far
  // the objects without a control, made on first mention
  OwnedObject DialogObject;            // 選択ウィンドウ
  OwnedObject PrinterObject;           // プリンタ
  int CurrentPrinter = 0;              // index among the installed printers
  OwnedObject DriveObject;             // ドライブＣ
  // image-list holders by "c" & the owner control's handle; a run starts without
  QHash<QString, std::shared_ptr<xImgList>> ImgListRegistry;
};

ObjectState& Objects();
// CurrentWindow, falling back to the main window when it has gone.
KivWindow* CurrentWindowOrMain();
// Makes the object それ and puts the object mark into ResultValue.
void SetThatObject(KivObject* obj);
// The plug-in class the plug-in table holds for the name; null when it holds
// none (an empty class is none).
const QString* PluginClassOf(const QString& name);

}  // namespace kiv
