// 選択, the text-box forms of 検索 and 置き換え, and the picture form of 保存.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdSelect(StatementRecord& rec, EngineContext& ctx);
void CmdSearchText(StatementRecord& rec, EngineContext& ctx);
void CmdReplaceText(StatementRecord& rec, EngineContext& ctx);

// When the を text names a window or picture box, saves its drawing to the
// path (an empty path asks) and returns true; an image is not saved, but
// still counts as taken.
bool SavePictureForm(StatementRecord& rec, QString& path);
// 保存 until its text forms are joined: the picture form, else not available.
void CmdSavePicture(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
