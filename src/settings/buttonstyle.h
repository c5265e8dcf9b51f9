// A button shows a background colour or a picture of its own only in its
// graphical style: 背景 and 絵 switch the one button between the two.
#pragma once
#include <QString>

namespace kiv {

class KivObject;

// A non-empty picture text makes the button graphical, an empty one standard
// again; the button becomes それ. Anything but a button is left alone.
void SwapButtonStyle(KivObject* button, const QString& picture);

}  // namespace kiv
