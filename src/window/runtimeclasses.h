// The run-time control classes the object factory can make (list view, tree
// view, toolbar …): one row per class text, with its widget factory, what its
// event sink connects and the input-event row of its control-name prefix.
#pragma once
#include <span>

#include "window/eventsink.h"
#include "window/families.h"

namespace kiv {

struct RuntimeClassRow {
  const char* classId;             // MSComctlLib.ListViewCtrl …
  ControlFactory make;
  SinkConnector connect;           // none: the sink receives nothing
  const FamilyEventSpec* events;   // focus, keys, mouse and drops through the router; none: no input events
};

std::span<const RuntimeClassRow> RuntimeClassRows();
const RuntimeClassRow* RuntimeClassOf(const QString& classId);

}  // namespace kiv
