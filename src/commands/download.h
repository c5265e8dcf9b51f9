// ダウンロード and アップロード: http(s) through HttpGet, other schemes to the
// FTP plug-in.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdDownload(StatementRecord& rec, EngineContext& ctx);
void CmdUpload(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
