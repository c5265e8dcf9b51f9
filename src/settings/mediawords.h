// What the media objects' word tables share.
#pragma once
#include "settings/handler.h"

namespace kiv {

// Runs the word of the rows; message 102 and -1 for a word they lack.
int MediaWords(SettingRows rows, int mode, SettingRequest& req, SettingReply& reply);
// A whole number written: the nearest, halves to even; beyond 32 bits the word fails.
qint32 MediaWhole(double v);

}  // namespace kiv
