// System and run-state queries.
#include "engine/engine.h"
#include "engine/functions.h"

namespace kiv {

namespace {

// それ: the result of the last function, procedure or value-producing command.
void FnResultValue(QString& result, QString&) {
  const QString& v = KIV().ResultValue;
  result = v == QString(QChar(3)) ? QStringLiteral("オブジェクト") : v;
}

}  // namespace

void RegisterSystemFunctions(NameTable& t) {
  RegisterFunction(t, FnResultValue, QStringLiteral("応答,それ"), 0);
}

}  // namespace kiv
