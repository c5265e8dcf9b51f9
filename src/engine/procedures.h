// User procedures: 「手順は　名前（引数）」 … 「終わり」.
#pragma once
#include <QString>
#include <memory>

#include "engine/core.h"

namespace kiv {

class KivObject;

void RegisterProcedures(const QVector<StatementRecord>& lines, int moduleIndex);
xxCmdData* FindProcedure(const QString& name);
// false when no procedure of that name exists. In the statement form the
// arguments come from `statement`; otherwise from `args`.
bool CallProcedure(const QString& name, QString& args, bool statementForm, StatementRecord& statement);
// The same for a procedure already looked up (none: false). A caller that
// calls with one argument text again and again passes `site`, where the call
// keeps how that text binds.
bool CallProcedureEntry(const xxCmdData* procedure, const QString& args, bool statementForm, StatementRecord& statement,
                        Shared<void>* site = nullptr);
// Runs a body with no arguments and the locals active at this moment.
// Event procedures run through RunProcedureEntry (window/events.cpp), which
// sets これ to the event object around the body.
void RunProcedureBody(const xxCmdData& entry, KivObject* eventObject);
bool RunProcedureEntry(const xxCmdData* entry, KivObject* eventObject);
bool RunProcedureByName(const QString& name, KivObject* window);

}  // namespace kiv
