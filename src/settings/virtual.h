// The objects that have no control: the media player, the menus, the
// notification-area icon and the program that hosts the engine.
#pragma once
#include <QString>

#include "objects/handler.h"

namespace kiv {

enum VirtualAnswer {
  VirtualTook = 0,        // the object's routine took the access
  VirtualNone = -1,       // the text names none of these objects
  VirtualReported = 1,    // the routine refused the word and said so itself
  VirtualNoSetting = 2,   // the routine does not have the word (438)
};

// The table is matched exactly, in order; the value is evaluated whole.
VirtualAnswer VirtualObjSetting(int mode, const QString& objText, SettingRequest& req, SettingReply& reply);
// True when the text is one of the table's object texts.
bool IsVirtualObject(const QString& objText);

}  // namespace kiv
