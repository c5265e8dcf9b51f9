// Event sinks: made for every object of the factory, kept in the window's
// CollEvents by the object's id, connected by the object's class.
#include "window/eventsink.h"

#include <QHash>

#include "objects/collection.h"
#include "window/events.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/runtimeclasses.h"

namespace kiv {

namespace {

QHash<QString, SinkConnector>& Connectors() {
  static QHash<QString, SinkConnector> connectors;
  return connectors;
}

QHash<QString, const FamilyEventSpec*>& RuntimeSpecs() {
  static QHash<QString, const FamilyEventSpec*> specs;
  return specs;
}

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

void RegisterSinkConnector(const QString& classId, SinkConnector connect) { Connectors().insert(classId, connect); }

void RegisterRuntimeEventSpec(const QString& controlPrefix, const FamilyEventSpec* spec) {
  RuntimeSpecs().insert(controlPrefix, spec);
}

const FamilyEventSpec* RuntimeEventSpecOf(const QString& controlName) {
  const QString prefix = PrefixOf(controlName);
  if (const FamilyEventSpec* spec = RuntimeSpecs().value(prefix)) return spec;
  return nullptr;
}

xEventHandle* MakeEventSink(KivWindow* window, KivObject* obj, const QString& classId) {
  if (!window || !obj) return nullptr;
  // the sink lives as long as its object: a deleted control takes it along
  auto* sink = new xEventHandle(obj);
  sink->SetForm(window);
  sink->SetEventObject(obj);
  window->CollEvents.PutObject(KivCollection::IdKey(obj->Id()), QString(), sink);
  SinkConnector connect = Connectors().value(classId);
  const RuntimeClassRow* row = RuntimeClassOf(classId);
  if (!connect && row) connect = row->connect;
  if (row && row->events) {
    RegisterRuntimeEventSpec(PrefixOf(obj->ControlName()), row->events);
    if (window->Router()) window->Router()->Wire(obj);
  }
  if (connect) connect(*sink, obj);
  return sink;
}

}  // namespace kiv
