// The handlers of the control types. Each has its ordered word rows; a word
// none of them has goes to the common words (before or after the type's own,
// as the type has it), then fails with 438.
#include "settings/common.h"

#include "engine/errors.h"
#include "engine/textkit.h"

namespace kiv {

int OwnWordsFirst(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (RunSettingRows(rows, mode, obj, req, reply)) return -1;
  if (CommonSetting(mode, obj, req, reply) == -1) return -1;
  FailNoSetting();
}

int CommonWordsFirst(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (CommonSetting(mode, obj, req, reply) == -1) return -1;
  if (RunSettingRows(rows, mode, obj, req, reply)) return -1;
  FailNoSetting();
}

}  // namespace kiv
