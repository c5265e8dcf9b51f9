// ダウンロード and アップロード.
#include "commands/download.h"

#include "commands/files.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "functions/httpclient.h"
#include "objects/lookup.h"
#include "window/mousepointer.h"

namespace kiv {

namespace {

constexpr int Hourglass = 11;

// The FTP plug-in is the one that knows the other schemes; without it the
// lookup's own message is the answer.
void HandToFtp() {
  QString name = QStringLiteral("FTP");
  qsizetype pos = -1;
  FindObject(name, false, true, pos);
}

bool IsHttp(const QString& url) {
  const QString lower = url.toLower();
  return lower.startsWith(QStringLiteral("http:")) || lower.startsWith(QStringLiteral("https:"));
}

}  // namespace

void CmdDownload(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  const QString url = EvalValue(rec.WoArg);
  if (!IsHttp(url)) {
    HandToFtp();
    return;
  }
  if (!FileWriteAllowed()) return;
  // the hourglass over the program's windows while the file comes
  SetMousePointer(nullptr, Hourglass);
  struct Restore {
    ~Restore() { SkipFailure([] { SetMousePointer(nullptr, 0); }); }
  } restore;
  QString destination = EvalValue(rec.HeArg);
  bool succeeded = false;
  const QByteArray bytes = HttpGet(url, nullptr, &succeeded);
  if (!succeeded) return;
  if (FileNameOf(destination).isEmpty()) destination += FileNameOf(url);
  SaveBytes(destination, bytes);
}

void CmdUpload(StatementRecord&) { HandToFtp(); }

}  // namespace kiv
