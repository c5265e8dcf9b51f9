// What the media objects' word tables share.
#pragma once
#include "objects/handler.h"

namespace kiv {

// Runs the word of the rows; message 102 and -1 for a word they lack.
int MediaWords(SettingRows rows, int mode, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
