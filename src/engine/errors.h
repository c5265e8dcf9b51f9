// Numbered messages and the error modes.
#pragma once
#include <QString>

namespace kiv {

enum MessageIcon { IconStop = 16, IconQuestion = 32, IconExclamation = 48, IconInformation = 64 };

// Raises message `number` of the message table; line -1 is the line being executed.
void RaiseError(int number, int flags, const QString& subject = QString(),
                const QString& word = QString(), int line = -1);
void RaiseErrorText(const QString& text, int number, int flags, const QString& subject = QString(),
                    const QString& word = QString(), int line = -1);
// Counts the steps of an evaluation that may do more than read variables and
// texts: calls of functions, settings and procedures, and messages. An
// evaluation that leaves it unchanged gives the same value when made again at once.
inline unsigned EvalEffects = 0;

int ShowError(const QString& text, int flags, const QString& subject, const QString& word, int line);
QString CurrentFileName(int lineIndex);

}  // namespace kiv
