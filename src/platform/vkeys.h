// Windows virtual-key codes and Qt keys, and synthetic key strokes. On Linux a
// program can reach only its own windows: the strokes go to the widget of this
// application that has the focus (or its active window), as key events queued
// like real input, delivered when the program next lets events run. Without a
// focused window nothing receives them.
#pragma once
#include <QString>

namespace kiv {

// Presses and releases the key of a Windows virtual-key code, then waits 50 ms
// (no events are processed meanwhile).
void PressKey(int virtualKey);

// The one table read both ways: the Qt key (and its text) of a virtual-key
// code, and the virtual-key code of a Qt key (0 when none).
int QtKeyOfVirtualKey(int virtualKey, QString& text);
int VirtualKeyOfQtKey(int qtKey, bool keypad);

}  // namespace kiv
