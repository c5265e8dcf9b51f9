// Frames have the common words only; any other word is let pass without a message.
#include "engine/core.h"
#include "settings/common.h"

namespace kiv {

int FrameSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  try {
    CommonSetting(mode, obj, req, reply);
  } catch (const EngineFailure& f) {
    if (f.number == 340) throw;
  }
  return 0;
}

}  // namespace kiv
