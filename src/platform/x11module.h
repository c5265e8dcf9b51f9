// The X11 module's table (libkivx11.so, on Xlib and XTest); what each does is
// said in platform/x11keys.h.
#pragma once
#include "platform/moduleentry.h"
#include "platform/x11keys.h"

namespace kiv {

struct X11Module {
  unsigned long (*FindOtherWindow)(const QString& titleOrPid, bool byPid, bool exactOnly);
  bool (*ActivateOtherWindow)(unsigned long window);
  bool (*CloseOtherWindow)(unsigned long window);
  void (*TypeOnX11)(const QList<X11Key>& keys);
  int (*LockLight)(const char* indicatorName);
};

}  // namespace kiv
