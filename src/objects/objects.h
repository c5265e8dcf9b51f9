// Program objects: what the engine asks of the object layer at the start of a
// run, for settings and for the inter-program channel.
#pragma once
#include <QString>

namespace kiv {

// Frees the previous run's windows, makes a new hidden main window (unless a
// host gave its own) and starts the registries afresh.
void InitObjects();
// Reads or writes the setting named by 「ＡのＢ」.
QString GetObjSetting(QString& reference, QString& args, bool& notASetting, bool quiet);
void SetObjSetting(const QString& target, const QString& valueText);
// The inter-program channel (open while the program has started it).
bool ChannelIsOn();
void ChannelPoll();
void ChannelClose();

}  // namespace kiv
