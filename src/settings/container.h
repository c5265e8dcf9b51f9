// The geometry words of an object inside a frame or a toolbar, whose members
// are in the container's twips while programs give and read pixels.
#pragma once
#include "objects/handler.h"

namespace kiv {

// 0 when it answered the word (位置, 大きさ, 位置と大きさ, 縦, 横, 幅, 高さ),
// −1 for any other word, which it leaves untouched.
int ContainerScaledSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
