#include "window/tray.h"

#include "engine/subsystems.h"

namespace kiv {

TrayIconRecord& TrayIcon() { return Subsystems().TrayIcon; }

void ShowTrayBalloon(const QString& text, int kind) {
  TrayIconRecord& r = TrayIcon();
  if (!r.shown) return;
  r.InfoTitle = r.Tip.left(64);
  r.Info = (text + QChar(0)).left(256);
  r.Timeout = 15000;
  r.InfoKind = kind;
  r.Flags = 16;
  // the balloon is shown once; later changes of the icon do not repeat it
  r.Flags = 7;
}

void UpdateTrayIcon() {
  TrayIconRecord& r = TrayIcon();
  if (!r.Shown) return;
  r.Shown->setIcon(r.Icon);
  r.Shown->setToolTip(r.Tip);
}

void RemoveTrayIcon() { TrayIcon().shown = false; }

}  // namespace kiv
