// The debugging host's side of the engine object: the events the engine raises.
#pragma once
#include <QString>

#include "engine/hooks.h"

namespace kiv {

class HostEvents {
 public:
  virtual ~HostEvents() = default;
  virtual void HostQuery(const QString& name, QString& answer) = 0;
  virtual void HostValueSet(const QString& name, const QString& value, double number,
                            const QString& raw, bool& cancel) = 0;
  virtual void HostNotify(const QString& kind, const QString& text, bool& cancel) = 0;
};

// Raises a host event. kind 0 HostQuery(a, answer in b), 1 HostValueSet(a, b, number, raw),
// 2 HostNotify(a, b). Returns the Cancel flag (false when no host is attached).
bool RaiseHostEvent(int kind, const QString& a, QString& b, double number = 0,
                    const QString& raw = QString());

// 「呼び出し元のＢ」 and 「呼び出し元にＡをＢ」: the verb goes to the host, which may
// decline it to the command table.
Fallback RunCallerCommand(StatementRecord& rec, ObjectCommandText& text);

}  // namespace kiv
