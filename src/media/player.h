// The commands that play the media: 再生, リピート再生, 一時停止, 再開, 停止.
#pragma once
#include "engine/core.h"

namespace kiv {

// The body of 再生 and リピート再生: the previous media stops first.
void PlayMedia(StatementRecord& rec, bool repeat);
// Opens an MP3 file in the MP3 library and reads its tag; 402 when it cannot.
bool OpenMp3(const QString& path);

void CmdPlay(StatementRecord& rec);
void CmdRepeatPlay(StatementRecord& rec);
void CmdPause(StatementRecord& rec);
void CmdResume(StatementRecord& rec);
void CmdStop(StatementRecord& rec);

}  // namespace kiv
