// The object layer's answers to what the window side asks of it (see
// WindowHooks): the wrappers of control plug-ins.
#pragma once
#include <QString>

namespace kiv {

class KivObject;
class KivWindow;

// A wrapper named as the program names it, with the plug-in of the class made
// in its host panel; the wrapper stands even when the plug-in cannot be made.
KivObject* MakePluginControl(KivWindow* window, const QString& name, const QString& classText);
// Tells the plug-in behind the wrapper that its panel has changed.
void NotifyPluginPanel(KivObject* wrapper);

}  // namespace kiv
