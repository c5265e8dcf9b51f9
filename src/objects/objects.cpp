#include "objects/objects.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/subsystems.h"
#include "engine/textkit.h"

namespace kiv {

namespace {
ObjectState& State() { return Subsystems().Objects; }
}  // namespace

void InitObjects() { State() = ObjectState(); }

QString GetObjSetting(QString& reference, QString& args, bool& notASetting, bool quiet) {
  (void)args;
  (void)quiet;
  reference = Trim(reference);
  // no object of this program carries settings yet
  notASetting = true;
  return QString();
}

void SetObjSetting(const QString& target, const QString& valueText) {
  (void)valueText;
  int p = int(InStrRevOutside(target, u"の", -1));
  RaiseError(104, IconInformation, p > 1 ? target.left(p - 1) : target);
}

bool ChannelIsOn() { return State().channelOn; }
void ChannelPoll() {}
void ChannelClose() { State().channelOn = false; }

}  // namespace kiv
