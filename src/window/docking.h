// 配置: objects docked to an edge of their window's client area, stacked in
// the order they were docked and laid out again whenever the client area
// changes size. 0 none, 1 top, 2 bottom, 3 left, 4 right.
#pragma once

class QWidget;

namespace kiv {

class KivControlObject;

int DockOf(const KivControlObject* obj);
// Docks the object (another number than 1–4 keeps it where it is) and lays out its container.
void SetDock(KivControlObject* obj, int edge);
// A docked object stays on its edge: after the object was moved, sized,
// shown or hidden its container is laid out again.
void KeepDocked(const KivControlObject* obj);
// Places every docked object of the container (a window's canvas).
void LayoutDocked(QWidget* container);

}  // namespace kiv
