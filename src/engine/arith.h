// Arithmetic expressions: + − × ÷ ^ % ￥ in both widths, round brackets, calls as operands.
#pragma once
#include <QString>

namespace kiv {

double EvalArithmetic(QString& text);
// Empties the expression caches (a fresh run).
void ResetArithmeticCaches();

}  // namespace kiv
