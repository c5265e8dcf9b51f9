// The words of the printer object プリンタ, then the common words, then 438.
#pragma once
#include "objects/handler.h"

namespace kiv {

int PrinterWordsSetting(int mode, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
