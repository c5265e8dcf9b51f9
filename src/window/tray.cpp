/*
 * Keeps one record describing the program's notification-area icon and mirrors it in a
 * QSystemTrayIcon where the desktop has such an area. Adding fills the record before looking for
 * the area, so the flag shown can be true while the pointer Shown is null. Activations travel the
 * other way, as mouse message numbers sent to the recorded window.
 */
#include "window/tray.h"

#include <QApplication>

#include "engine/subsystems.h"
#include "window/kivwindow.h"

namespace kiv {

TrayIconRecord& TrayIcon() { return KIV_SUBSYSTEM_STATE(TrayIconRecord); }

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

void TrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
  const TrayIconRecord& r = TrayIcon();
  if (!r.shown || !r.Window) return;
  int message = 0;
  switch (reason) {
    case QSystemTrayIcon::Trigger: message = 514; break;      // left button up
    case QSystemTrayIcon::DoubleClick: message = 515; break;  // left double click
    case QSystemTrayIcon::Context: message = 517; break;      // right button up
    case QSystemTrayIcon::MiddleClick: message = 520; break;  // middle button up: the move only
    default: return;
  }
  r.Window->Form_TrayMessage(message);
}

void AddTrayIcon(KivWindow* window) {
  if (!window) return;
  TrayIconRecord& r = TrayIcon();
  r.Window = window;
  r.Tip = window->windowTitle();
  r.Icon = window->windowIcon();
  r.Flags = 7;
  r.shown = true;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  // The icon object is reused by a later add, so its activated signal is connected once and a
  // click sends one message.
  if (!r.Shown) {
    r.Shown = new QSystemTrayIcon(qApp);
    QObject::connect(r.Shown.data(), &QSystemTrayIcon::activated, r.Shown.data(), &TrayIconActivated);
  }
  UpdateTrayIcon();
  r.Shown->show();
}

void RemoveTrayIcon() {
  TrayIconRecord& r = TrayIcon();
  r.shown = false;
  // Deleting the object also nulls the QPointer, so the next add builds a new icon; with none
  // shown, this deletes null, which does nothing.
  delete r.Shown.data();
}

}  // namespace kiv
