/*
 * Keeps a copy of the host's callbacks and chooses between its pump and Qt's at each call.
 */
#include "platform/platformhost.h"

#include <QCoreApplication>

namespace kiv {

namespace {
PlatformHost g_host;
}  // namespace

void InstallPlatformHost(const PlatformHost& host) { g_host = host; }

void PumpHostMessages() {
  if (g_host.PumpMessages) {
    g_host.PumpMessages();
  } else if (QCoreApplication::instance()) {
    QCoreApplication::processEvents();
  }
}

}  // namespace kiv
