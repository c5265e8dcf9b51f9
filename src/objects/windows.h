// Window kinds, the show step of 表示, opacity and staying in front.
#pragma once
#include <QString>

namespace kiv {

class KivWindow;

// The kind words of 種類, by kind number.
const QStringList& WindowKindWords();
// Gives the window the frame of kind 0–5 (another number: the standard frame),
// keeping its client size; Prop("種類") keeps the number.
void SetWindowKind(KivWindow* window, int kind);
// The Prop key of the title-bar bits the program wrote (システムメニュー,
// 最小化ボタン, 最大化ボタン); a frame of a new kind starts without them.
QString TitleBarBitsProp();
// Makes a frame change take effect: the shape goes unless 変形; a hosted window moves to 0,0.
void RefreshWindowFrame(KivWindow* window);
// Applies Prop("初期状態"): 1 centred on the screen, 2 maximized, 3 minimized.
void ApplyInitialState(KivWindow* window);
// Shows the window (999 when the show fails); a modal show returns once the
// window is closed or hidden.
void ShowWindowObj(KivWindow* window, bool topmost, bool modal);
// 0 % opaque … 100 % invisible.
void SetWindowOpacity(KivWindow* window, int percent);
void SetTopMost(KivWindow* window, bool on);
// The window branch of 表示: true when the text named (or made) a window,
// which was then shown.
bool ShowWindowByText(const QString& text, const QString& placement, const QString& style);

}  // namespace kiv
