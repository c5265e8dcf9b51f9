// What the window side asks of the floors above it (menus, pictures,
// plug-ins), which it knows by no name. app/join.cpp fills these once, at
// start-up; until then each does nothing.
#pragma once
#include <QString>

#include "window/picture.h"

class QObject;

namespace kiv {

class KivObject;
class KivWindow;

struct WindowHooks {
  // A closing window's menus go with it.
  void (*DestroyMenus)(KivWindow* window) = [](KivWindow*) {};
  // A released key runs the menu item whose shortcut it is.
  void (*MenuShortcut)(KivWindow* window, int keyCode, int shift) = [](KivWindow*, int, int) {};
  // The picture a picture text names: an object's Picture (isObject set) or a file.
  KivPicture (*LoadPicture)(QString& spec, bool& isObject) = [](QString&, bool&) { return KivPicture(); };
  // The wrapper of a control plug-in of the class on the window, under the
  // program's name for it; none when it cannot be made.
  KivObject* (*MakePluginControl)(KivWindow* window, const QString& name, const QString& classText) =
      [](KivWindow*, const QString&, const QString&) -> KivObject* { return nullptr; };
  // A host panel's size changed: the plug-in behind its wrapper hears of it.
  void (*PanelChanged)(KivObject* wrapper) = [](KivObject*) {};
};

WindowHooks& WindowSide();

}  // namespace kiv
