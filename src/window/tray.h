// The program's notification-area icon.
#pragma once
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

namespace kiv {

class KivWindow;

struct TrayIconRecord {
  bool shown = false;     // the program added its icon
  QString Tip;            // tip text, kept whole
  QIcon Icon;             // the picture shown; empty: none
  QString IconText;       // the file 「アイコン」 last named, without its index
  QPointer<QSystemTrayIcon> Shown;  // the icon in the notification area, while one is shown
  QString InfoTitle;      // 64 characters
  QString Info;           // 256 characters
  int Timeout = 0;
  int InfoKind = 0;       // 1 information, 2 warning, 3 error
  int Flags = 0;
  QPointer<KivWindow> Window;  // the current window when the icon was added: its clicks go there
};

TrayIconRecord& TrayIcon();
// Shows a balloon on the program's icon; nothing without an icon.
void ShowTrayBalloon(const QString& text, int kind);
// A shown icon takes the record's picture and tip at once; offscreen there is none.
void UpdateTrayIcon();
// The icon's activation: the icon's window gets the mouse message a click,
// a double click or a right click on it stands for. Nothing without an icon.
void TrayIconActivated(QSystemTrayIcon::ActivationReason reason);
// 追加 タスクトレイ: the window's icon and caption in the notification area,
// its clicks going to that window. There is one icon: a later add moves it to
// the newer window. Offscreen there is no area and the record alone is kept.
void AddTrayIcon(KivWindow* window);
// Removes the icon from the notification area (消せ, the end of a run).
void RemoveTrayIcon();

}  // namespace kiv
