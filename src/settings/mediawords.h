// What the media objects' word tables share.
#pragma once
#include "settings/handler.h"

namespace kiv {

// Runs the word of the rows; message 102 and -1 for a word they lack.
int MediaWords(SettingRows rows, int mode, SettingRequest& req, SettingReply& reply);
// The nearest whole number, halves to even; 0 for a number out of reach.
qint64 WholeNumber(double v);

}  // namespace kiv
