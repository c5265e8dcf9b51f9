// The event sink of a control added at run time (list view, tree view,
// toolbar, tab strip, slider, grid, rich text, browser): it turns the control's
// own events into the program's procedures on the window that made it, and
// keeps the little state some settings read back (a label edit's text and
// cancel answer, the browser's title, status, new-window address and history).
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "window/kivobject.h"

namespace kiv {

class KivObject;
class KivWindow;
struct FamilyEventSpec;

class xEventHandle : public QObject {
  Q_OBJECT
 public:
  explicit xEventHandle(QObject* parent = nullptr) : QObject(parent) {}
  void SetForm(KivWindow* Win);
  KivWindow* OwnerWindow() const;

  QString LabelEditText;
  bool LabelEditCancel = false;
  QString Web_Title;
  QString Web_Status;
  QString Web_NewUrl;
  bool Web_CanBack = false;
  bool Web_CanForward = false;
  QPointer<KivObject> BasexExText;
  // the controls whose events the sink receives; one is set (two for rich text)
  QPointer<QObject> xListView, xSlider, xTabStrip, xToolbar, xTreeView, xGrid, xRichText, xWebEvent,
      xWebEventHost;

  // The object events are reported for: BasexExText when set, else the
  // object the sink was made for.
  KivObject* EventObject() const;
  void SetEventObject(KivObject* obj) { object_ = obj; }

  // A plain event: the procedure named after the window, the object's name
  // or its type word and the suffix, through RunEventEx. −1 when one ran.
  int Plain(const QString& ObType, const QString& suffix);

 private:
  QPointer<QObject> owner_;  // the window
  QPointer<KivObject> object_;
};

// The sink NewObj made for an object (by its id in the window's CollEvents).
xEventHandle* EventSinkOf(const KivObject* obj);

// Makes the object's sink, keeps it in CollEvents and connects it by the
// connector registered for the object's class (none: a sink without events).
xEventHandle* MakeEventSink(KivWindow* window, KivObject* obj, const QString& classId);

// What a run-time control class connects on its new sink.
using SinkConnector = void (*)(xEventHandle& sink, KivObject* obj);

// The focus, key, mouse and drop events of a run-time control go through the
// window's InputRouter like a template control's: the row of its class (found
// by its control-name prefix, ExLV, ExTV …) says which, and InputRouter::Wire
// installs the filter on the object's widget and its viewport.
const FamilyEventSpec* RuntimeEventSpecOf(const QString& controlName);

}  // namespace kiv
