// The picture words (白黒, モザイク, 合成 …) and the transitions between two
// pictures (フェードイン, スライドアウト, ランダムドット …).
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdPictureEffect(StatementRecord& rec);
void CmdFadeIn(StatementRecord& rec);
void CmdFadeOut(StatementRecord& rec);
void CmdSlideIn(StatementRecord& rec);
void CmdSlideOut(StatementRecord& rec);
void CmdRandomDot(StatementRecord& rec);
void CmdRandomLine(StatementRecord& rec);

}  // namespace kiv
