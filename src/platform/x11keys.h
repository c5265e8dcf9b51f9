// Another program's window under X11: found by its title (exact, else a
// prefix) or its process id among the window manager's client list, activated
// through _NET_ACTIVE_WINDOW, closed through _NET_CLOSE_WINDOW, keys typed
// with XTest; the keyboard's lock lights read through XKB. Without
// an X11 display (Wayland, offscreen) no window is found and no light is known.
#pragma once
#include <QList>
#include <QString>

namespace kiv {

struct X11Key {
  unsigned long keysym;  // the X key symbol
  bool shift, control, alt;
};

// The X key of a Qt key and the text it types; keysym 0 when X has none.
X11Key X11KeyOf(int qtKey, const QString& text, bool shift, bool control, bool alt);

// The window's id, 0 when there is none (or no X11 display). A title matches
// exactly, else (unless `exactOnly`) as the beginning of a title.
unsigned long FindOtherWindow(const QString& titleOrPid, bool byPid, bool exactOnly = false);
// Makes the window active; false when it cannot be asked for.
bool ActivateOtherWindow(unsigned long window);
// Asks the window manager to close the window, as its close button does
// (the program it belongs to decides); false when it cannot be asked.
bool CloseOtherWindow(unsigned long window);
// Presses and releases each key with its modifiers.
void TypeOnX11(const QList<X11Key>& keys);

enum class LockKey { Caps, Num, Scroll, Kana };
// 1 when the key's light is on, 0 when off, -1 where the display does not say
// (no X11 display, or a keyboard without that light).
int LockKeyState(LockKey key);

}  // namespace kiv
