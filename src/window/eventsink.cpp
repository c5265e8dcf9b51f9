// Event sinks: made for every object of the factory, kept in the window's
// CollEvents by the object's id, connected by the object's class.
#include "window/eventsink.h"

#include "window/collection.h"
#include "window/events.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/controltypes.h"

namespace kiv {

namespace {

// The letters of a control name before its number (ExLV12 → ExLV).
QString PrefixOf(const QString& controlName) {
  qsizetype n = controlName.size();
  while (n > 0 && controlName[n - 1].isDigit()) --n;
  return controlName.left(n);
}

}  // namespace

void xEventHandle::SetForm(KivWindow* Win) { owner_ = Win; }

KivWindow* xEventHandle::OwnerWindow() const { return qobject_cast<KivWindow*>(owner_.data()); }

KivObject* xEventHandle::EventObject() const {
  if (BasexExText) return BasexExText;
  return object_;
}

int xEventHandle::Plain(const QString& ObType, const QString& suffix) {
  KivObject* obj = EventObject();
  KivWindow* w = OwnerWindow();
  if (!w || !obj) return 0;
  return w->RunEventEx(ObType, suffix, obj);
}

xEventHandle* EventSinkOf(const KivObject* obj) {
  if (!obj || !obj->Window()) return nullptr;
  return qobject_cast<xEventHandle*>(obj->Window()->CollEvents.Object(KivCollection::IdKey(obj->Id())));
}

// The run-time class whose control-name prefix the name carries.
const FamilyEventSpec* RuntimeEventSpecOf(const QString& controlName) {
  const QString prefix = PrefixOf(controlName);
  for (const ControlType& t : ControlTypes())
    if (t.Runtime() && prefix == QLatin1String(t.control)) return t.events;
  return nullptr;
}

xEventHandle* MakeEventSink(KivWindow* window, KivObject* obj, const QString& classId) {
  if (!window || !obj) return nullptr;
  // the sink lives as long as its object: a deleted control takes it along
  auto* sink = new xEventHandle(obj);
  sink->SetForm(window);
  sink->SetEventObject(obj);
  window->CollEvents.PutObject(KivCollection::IdKey(obj->Id()), QString(), sink);
  const ControlType* row = RuntimeClassOf(classId);
  if (!row) return sink;
  if (row->events && window->Router()) window->Router()->Wire(obj);
  if (row->connect) row->connect(*sink, obj);
  return sink;
}

}  // namespace kiv
