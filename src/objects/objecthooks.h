// The pieces of the floors above that the objects reach by hook: the settings
// dispatch, the menus and the turtle. app/join.cpp fills them when the engine
// joins its subsystems; an empty hook does nothing.
#pragma once
#include <QString>

#include "objects/handler.h"

namespace kiv {

class KivWindow;

struct ObjectHookTable {
  // Records the setting handler of a new object in the HandlerCache.
  void (*NoteSettingHandler)(KivObject* obj) = nullptr;
  // The common settings (幅, 位置 …) of an object: -1 when the word is none of them.
  int (*CommonSetting)(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) = nullptr;
  // 作れ of メニュー and サブメニュー; the new entry, or none.
  KivObject* (*AddMenu)(const QString& text, const QString& alias) = nullptr;
  KivObject* (*AddSubMenu)(const QString& text, const QString& alias) = nullptr;
  // Gives a window that is shown the menu bar its entries make.
  void (*PrepareFormMenu)(KivWindow* window) = nullptr;
  // A sprite named 「タートル」 with a number becomes the turtle's image.
  void (*TurtleSpriteNamed)(KivObject* sprite) = nullptr;
};

ObjectHookTable& ObjectHooks();
// The HandlerCache entry of an object: made through the hook, dropped when the
// object is deleted or closed.
void NoteSettingHandler(KivObject* obj);
void ForgetSettingHandler(const KivObject* obj);

}  // namespace kiv
