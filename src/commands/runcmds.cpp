// 休憩 and 待機, which wait on the program's windows, media and channel, and
// 命令, which hands a text to the media interface or to the engine.
#include <QThread>

#include "commands/runcmds.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "media/mci.h"
#include "media/mediastate.h"
#include "menus/menus.h"
#include "objects/objects.h"
#include "window/objectstate.h"

namespace kiv {

void CmdRest(StatementRecord&) {
  PumpMessages();
  if (ChannelIsOn()) ChannelPoll();
}

void IdleWait() {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  const bool outer = s.InIdleWait;
  s.InIdleWait = true;
  PrepareAllFormMenus();
  while (!e.StopFlag) {
    PumpMessages();
    if (e.StopFlag) break;
    if (ChannelIsOn()) ChannelPoll();
    RepeatPoll();
    ++s.IdleRounds;
    QThread::msleep(20);
  }
  s.InIdleWait = outer;
}

void CmdIdle(StatementRecord&) { IdleWait(); }

void CmdCommand(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString target = ToHalfWidthAscii(rec.HeArg).toLower();
  if (target == QStringLiteral("mci")) {
    e.ResultValue = MciCommand(EvalValue(rec.WoArg));
  } else if (target == QStringLiteral("kiv") || target == QStringLiteral("kivaro")) {
    e.RunComnd(EvalValue(rec.WoArg));
  }
}

}  // namespace kiv
