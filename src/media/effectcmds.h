// The picture words (白黒, モザイク, 合成 …) and the transitions between two
// pictures (フェードイン, スライドアウト, ランダムドット …).
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdPictureEffect(StatementRecord& rec, EngineContext& ctx);
void CmdFadeIn(StatementRecord& rec, EngineContext& ctx);
void CmdFadeOut(StatementRecord& rec, EngineContext& ctx);
void CmdSlideIn(StatementRecord& rec, EngineContext& ctx);
void CmdSlideOut(StatementRecord& rec, EngineContext& ctx);
void CmdRandomDot(StatementRecord& rec, EngineContext& ctx);
void CmdRandomLine(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
