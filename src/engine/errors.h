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
int ShowError(const QString& text, int flags, const QString& subject, const QString& word, int line);
QString CurrentFileName(int lineIndex);

}  // namespace kiv
