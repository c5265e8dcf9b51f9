// Program objects: what the engine asks of the object registry. Windows and
// controls join these registries when they are created; until then a program
// has no objects.
#pragma once
#include <QString>

namespace kiv {

// Unloads the program's windows and starts the registries afresh.
void InitObjects();
// Reads or writes the setting named by 「ＡのＢ」.
QString GetObjSetting(QString& reference, QString& args, bool& notASetting, bool quiet);
void SetObjSetting(const QString& target, const QString& valueText);
// The inter-program channel (open while the program has started it).
bool ChannelIsOn();
void ChannelPoll();
void ChannelClose();

}  // namespace kiv
