// The dialog and media-query functions: 質問, 入力, ＭＣＩ情報取得, メディア情報取得.
#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/restext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mci.h"
#include "media/mediastate.h"
#include "platform/dialogs.h"

namespace kiv {
namespace {

// The kind: the flags of the message box, written with the names of table 201
// (質問+はいといいえ is 36); its leading number, rounded.
int QuestionKind(const QString& written) {
  const double number = ToNumber(EvalWithResNames(ResMessageBoxWords, written));
  qint32 kind = 0;
  if (!ToInt32(number, kind)) FailOverflow();
  return kind;
}

void FnAsk(QString& result, QString& args) {
  QString prompt, kind, title;
  SplitArgs(args, false, {prompt, kind, title});
  const QString shownTitle = Trim(title).isEmpty() ? KIV().AppTitle : EvalValue(title);
  const QString shownPrompt = EvalValue(prompt);
  const int flags = QuestionKind(kind);
  result = QString::number(MessageBox(shownPrompt, flags, shownTitle));
}

void FnInputBox(QString& result, QString& args) {
  QString prompt, defaultText, title;
  SplitArgs(args, true, {prompt, defaultText, title});
  // The title is used as evaluated: evaluating it again would run a title that
  // happens to read as an expression or a name.
  const QString shownTitle = title.isEmpty() ? KIV().AppTitle : title;
  QString answer;
  if (InputBox(prompt, shownTitle, defaultText, answer)) result = answer;
}

void FnMciInfo(QString& result, QString& args) { result = MciCommand(EvalValue(args)); }
void FnMediaInfo(QString& result, QString& args) { FnMciInfo(result, args); }

}  // namespace

void RegisterDialogFunctions(NameTable& t) {
  RegisterFunction(t, FnAsk, QStringLiteral("質問"), 2, QStringLiteral("を,で,として"));
  RegisterFunction(t, FnInputBox, QStringLiteral("入力"), 1, QStringLiteral("を,で,として"));
  RegisterFunction(t, FnMciInfo, QStringLiteral("ＭＣＩ情報取得"), 0);
  RegisterFunction(t, FnMediaInfo, QStringLiteral("メディア情報取得"), 0);
}

}  // namespace kiv
