// Keys for another program's window under X11: the window found by its title
// (exact, else a prefix) or its process id among the window manager's client
// list, activated through _NET_ACTIVE_WINDOW, keys typed with XTest. Without
// an X11 display (Wayland, offscreen) no window is found.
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

// The window's id, 0 when there is none (or no X11 display).
unsigned long FindOtherWindow(const QString& titleOrPid, bool byPid);
// Makes the window active; false when it cannot be asked for.
bool ActivateOtherWindow(unsigned long window);
// Presses and releases each key with its modifiers.
void TypeOnX11(const QList<X11Key>& keys);

}  // namespace kiv
