/*
 * Turns an error number or text into the message a user or debugging host sees, and lets the
 * answer stop the run. RaiseError and RaiseErrorText store the number first and pass the text to
 * ShowError, which fills in its marks, adds the position and then acts on the engine's ErrorMode.
 * All state lives in the one engine object, so a nested error overwrites the last number, text and
 * position.
 */
#include "engine/errors.h"

#include <QDateTime>

#include "engine/engine.h"
#include "engine/host.h"
#include "engine/procedures.h"
#include "engine/restext.h"
#include "engine/helpers.h"
#include "engine/textkit.h"
#include "platform/dialogs.h"

namespace kiv {

void RaiseError(int number, int flags, const QString& subject, const QString& word, int line) {
  KIVEngine& e = KIV();
  e.LastErrorNumber = number;
  QString text = GetResText(106, QString::number(number));
  ShowError(text, flags, subject, word, line);
}

void RaiseErrorText(const QString& text, int number, int flags, const QString& subject,
                    const QString& word, int line) {
  KIV().LastErrorNumber = number;
  ShowError(text, flags, subject, word, line);
}

QString CurrentFileName(int lineIndex) {
  KIVEngine& e = KIV();
  e.ErrorLine = lineIndex + 1;
  const auto& mods = e.Context.Modules;
  if (e.CurrentModule >= 0 && e.CurrentModule < mods.size()) return mods[e.CurrentModule].SourceName;
  return QString();
}

static QString FillMessage(const QString& text, const QString& subject) {
  QString m = text;
  // Done before the subject goes in, so a backslash and n inside the subject stay as written.
  m.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
  // "%d" first, so that a subject holding "%d" is kept as written
  m.replace(QStringLiteral("%d"), KIV().SystemErrorText);
  m.replace(QStringLiteral("%1"), subject);
  return m;
}

static QString WithPosition(const QString& message, int line) {
  KIVEngine& e = KIV();
  QString position;
  if (line == -1) {
    QString file = CurrentFileName(e.ProgramCounter);
    e.ErrorLine = e.ProgramCounter + 1;
    if (file.isEmpty()) file = FileNameOf(e.ProgramPath);
    e.ErrorFile = file;
    position = file + u' ' + QString::number(e.ErrorLine);
  } else {
    e.ErrorLine = line;
    e.ErrorFile = FileNameOf(e.ProgramPath);
    position = QString::number(line);
  }
  return message + QStringLiteral("\r\n［") + position + QStringLiteral("行目 エラー番号") +
         QString::number(e.LastErrorNumber) + QStringLiteral("］");
}

// A host reply that is no number counts as 1 and returns before the stop check; answer 2 ends the
// run.
static int AskHostOrBox(const QString& message, int flags) {
  KIVEngine& e = KIV();
  int answer = 1;
  if (e.RunMode == 1 && e.HostErrorMessages && e.Host) {
    QString t = message;
    RaiseHostEvent(2, QStringLiteral("エラー"), t);
    QString reply;
    RaiseHostEvent(0, QStringLiteral("エラー"), reply);
    bool ok = false;
    answer = reply.trimmed().toInt(&ok);
    if (!ok) return 1;
  } else {
    answer = MessageBox(message, flags, e.AppTitle);
  }
  if (answer == 2) {
    e.DoStop();
    // Must follow DoStop, which sets the state to 0; state 3 makes ShowError ignore later errors.
    e.EngineState = 3;
  }
  return answer;
}

int ShowError(const QString& text, int flags, const QString& subject, const QString& word, int line) {
  // Counted even if nothing is shown, so an evaluation that raised an error is not taken as
  // repeatable.
  ++EvalEffects;
  KIVEngine& e = KIV();
  if (e.EngineState == 3) return 0;
  int result = 0;
  SkipFailure([&] {
    QString message = FillMessage(text, subject);
    e.LastErrorText = message;
    if (e.RunMode != 3) message = WithPosition(message, line);
    if (e.EngineState == 0 && e.StopFlag) return;
    switch (e.ErrorMode) {
      case 0:
        flags += 1;
        e.ErrorWord = word.isEmpty() ? subject : word;
        break;
      case 1: {
        // While the error procedure runs, mode 3 sends its own errors to the default case, which
        // shows them instead of calling the procedure again.
        e.ErrorMode = 3;
        StatementRecord rec;
        QString args;
        CallProcedure(e.ErrorProcedure, args, true, rec);
        e.ErrorMode = 1;
        return;
      }
      case 2:
        return;
      case 4:
        if (e.RunMode == 1) {
          QString stamp = QStringLiteral("** エラー:") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
          RaiseHostEvent(2, QStringLiteral("報告"), stamp);
          QString t = message;
          RaiseHostEvent(2, QStringLiteral("報告"), t);
        }
        return;
      default:
        break;
    }
    result = AskHostOrBox(message, flags);
  });
  return result;
}

}  // namespace kiv
