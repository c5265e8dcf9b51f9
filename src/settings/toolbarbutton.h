// The words of one toolbar button (「ツールバー１の2番目の名前」 …).
#pragma once
#include "objects/handler.h"

namespace kiv {

class KivToolbarObject;

// `button` from 1; 0 when the reference found none, so every step fails
// silently while a word no button has still raises 438.
void ToolbarButtonSetting(int mode, KivToolbarObject* toolbar, int button, const QString& subWord,
                          SettingRequest& req, SettingReply& reply);

}  // namespace kiv
