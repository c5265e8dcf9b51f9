// 圧縮 and 解凍.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

// The kind of an archive: "lzh", "cab", "zip", "tar", "gca", "rar" by the
// extension, else what the file's contents show; empty when unknown.
QString ArchiveKind(QString& path);

void CmdCompress(StatementRecord& rec);
void CmdExtract(StatementRecord& rec);

}  // namespace kiv
