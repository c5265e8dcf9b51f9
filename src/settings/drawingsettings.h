// The drawing attribute words of windows and picture boxes: 再描画, 描画モード,
// 描画スタイル, 塗りつぶしスタイル, 座標, and on windows オブジェクト再描画 and 描画ロック.
#pragma once
#include "objects/handler.h"

namespace kiv {

enum DrawingTarget { DrawingOnWindow, DrawingOnPicture };

// True when the word is a drawing word of the target's kind (read, written or refused).
bool DrawingSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply, DrawingTarget target);

}  // namespace kiv
