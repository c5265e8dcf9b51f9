// 開始 and 送信: the program's side of the inter-program channel.
#include "commands/processcmds.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "objects/channel.h"

namespace kiv {

void CmdStart(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  // Any word other than 通信 is ignored without a message.
  if (rec.WoArg != QStringLiteral("通信")) return;
  ChannelStateRecord& c = ChannelState();
  c.Receiver = rec.HeArg;
  c.Name = EvalValue(de);
  c.seenChange = -1;
  // Open is set last, after the name has been evaluated; CmdSend relies on it.
  c.Open = true;
}

// Needs an earlier 開始; otherwise the text is not even evaluated.
void CmdSend(StatementRecord& rec) {
  if (!ChannelState().Open) {
    RaiseErrorText(QStringLiteral("Kivaroプログラム間通信が有効ではありません。"), 90, IconExclamation);
    return;
  }
  ChannelSend(EvalValue(rec.WoArg));
}

}  // namespace kiv
