// Program objects: what the engine asks of the object layer at the start of a
// run, for settings and for the inter-program channel.
#pragma once
#include <QString>

#include "engine/hooks.h"

namespace kiv {

// Frees the previous run's windows, makes a new hidden main window (unless a
// host gave its own) and starts the registries afresh.
void InitObjects();
// Closes the windows of the previous run from a snapshot, running none of
// their procedures, and frees them with the objects that had no window.
void UnloadPreviousWindows();
// Shows the current window again when a pause finds it visible.
void ShowPausedWindow();
// Reads or writes the setting named by 「ＡのＢ」.
QString GetObjSetting(QString& reference, QString& args, bool& notASetting, bool quiet);
void SetObjSetting(const QString& target, const QString& valueText);
// The inter-program channel (open while the program has started it).
bool ChannelIsOn();
void ChannelPoll();
void ChannelClose();

// What the engine asks of the program objects (see ObjectQuestions), and the
// objects' part of a run's end and of the lines the command table does not own.
QObject* FindProgramObject(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo);
void CloseChannelAtEnd();
// 「<plug-in>の<verb>」: the plug-in's own command; one it does not handle goes
// on to the command table.
Fallback RunPluginCommand(StatementRecord& rec, ObjectCommandText& text);

}  // namespace kiv
