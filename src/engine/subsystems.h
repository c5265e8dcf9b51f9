// The subsystems' engine-wide state: each subsystem keeps its state struct in
// its own folder and reaches it through its own accessor (Turtle(),
// TrayIcon() …), whose body is KIV_SUBSYSTEM_STATE(the struct); the engine
// object owns the states (see SubsystemSlots).
#pragma once
#include "engine/engine.h"

namespace kiv {

// The state of type T under its name, made if there is none yet.
template <class T>
T& SubsystemStateOf(const char* name) {
  SubsystemSlots& owned = KIV().States;
  if (void* state = owned.Find(name)) return *static_cast<T*>(state);
  return *static_cast<T*>(owned.Add(name, new T(), [](void* state) { delete static_cast<T*>(state); }));
}

// Joins the subsystems to the engine object: fills its tables, its hook lists
// and its state slots, in their one order (app/join.cpp).
void JoinSubsystems(KIVEngine& engine);

}  // namespace kiv

// The state struct T of its subsystem; the engine object lives as long as the
// process, so it is found once. The first use may make the engine object,
// whose start-up asks for the same state: the pointer is set, not initialised,
// so that this nests. T is named as its struct is, without a namespace, on
// every side.
#define KIV_SUBSYSTEM_STATE(T)                                                \
  ([]() -> T& {                                                               \
    static T* state = nullptr;                                                \
    if (!state) [[unlikely]]                                                  \
      state = &::kiv::SubsystemStateOf<T>(#T);                                \
    return *state;                                                            \
  }())
