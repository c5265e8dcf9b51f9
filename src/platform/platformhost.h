// What the platform's services ask of the engine that runs on them. The engine
// installs its answers once, when it starts; a service used before that (or
// without an engine, as the tools and tests may) gets the plain answer.
#pragma once

namespace kiv {

struct PlatformHost {
  // Lets the queued events run while a service waits on a library (the
  // engine's pump also frees what was deleted later); plain: Qt's own.
  void (*PumpMessages)() = nullptr;
};

void InstallPlatformHost(const PlatformHost& host);

// The host's pump, or Qt's when none is installed (nothing without an application).
void PumpHostMessages();

}  // namespace kiv
