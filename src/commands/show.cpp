// 表示: shows a window, or a text in a message box or a tray balloon.
#include "commands/runcmds.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/restext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "objects/objects.h"
#include "objects/windows.h"
#include "platform/dialogs.h"
#include "window/tray.h"

namespace kiv {

// Takes the text from the を argument, or from と when that is empty, and tries three outlets in
// turn: a window the text names, a tray balloon, then a message box. The で text goes to the
// window, or gives the icon or flags.
void CmdShow(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString text = rec.WoArg;
  if (text.isEmpty()) {
    QString to = QStringLiteral("と");
    BindParticlesVar(rec, {&to});
    text = to;
    if (text.isEmpty()) {
      RaiseError(1, IconInformation, rec.LineText);
      return;
    }
  }
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  rec.Extra = de;
  SkipFailure([&] {
    if (ShowWindowByText(text, rec.HeArg, rec.Extra)) return;
    if (rec.HeArg == QStringLiteral("タスクトレイ")) {
      QString flags = EvalWithResNames(201, rec.Extra);
      // Flags "48" give kind 2, "16" kind 3, and anything else kind 1.
      int kind = flags == QStringLiteral("48") ? 2 : flags == QStringLiteral("16") ? 3 : 1;
      ShowTrayBalloon(EvalValue(text), kind);
      return;
    }
    QString message = EvalValue(text);
    // Evaluating the text can run into a stop; no box may open after that.
    if (e.StopFlag) return;
    QString flagText = rec.Extra.isEmpty() ? QStringLiteral("0") : EvalWithResNames(201, rec.Extra);
    double flags = 0;
    ParseNumeric(flagText, flags);
    MessageBox(message, int(flags), e.AppTitle);
  });
}

}  // namespace kiv
