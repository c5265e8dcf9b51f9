// The program's notification-area icon.
#pragma once
#include <QString>

namespace kiv {

struct TrayIconRecord {
  bool shown = false;     // the program added its icon
  QString Tip;            // tip text, 128 characters
  QString InfoTitle;      // 64 characters
  QString Info;           // 256 characters
  int Timeout = 0;
  int InfoKind = 0;       // 1 information, 2 warning, 3 error
  int Flags = 0;
};

TrayIconRecord& TrayIcon();
// Shows a balloon on the program's icon; nothing without an icon.
void ShowTrayBalloon(const QString& text, int kind);
// Removes the icon from the notification area at the end of a run.
void RemoveTrayIcon();

}  // namespace kiv
