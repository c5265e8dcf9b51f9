// The commands that write a program's data to files, and the two steps of
// 保存 that are not texts: a picture object's drawing and the save dialog.
#pragma once
#include <QString>

#include "engine/core.h"

namespace kiv {

void CmdSave(StatementRecord& rec);
void CmdAppendSave(StatementRecord& rec);
void CmdRestore(StatementRecord& rec);

// When the を text names a window, picture box or image, saves its drawing
// and returns true.
bool SavePictureForm(StatementRecord& rec, QString& path);
// The save dialog of an empty path: false when cancelled; the chosen filter
// entry may set the encoding word.
bool AskSavePath(QString& path, QString& word);

}  // namespace kiv
