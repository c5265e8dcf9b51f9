// ダウンロード and アップロード: http(s) through HttpGet, other schemes to the
// FTP plug-in.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdDownload(StatementRecord& rec);
void CmdUpload(StatementRecord& rec);

}  // namespace kiv
