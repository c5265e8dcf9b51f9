// Arithmetic expressions: + − × ÷ ^ % ￥ in both widths, round brackets, calls as operands.
#pragma once
#include <QString>
#include <memory>

#include "engine/shared.h"

namespace kiv {

double EvalArithmetic(QString& text);
// The postfix form of an expression, made once per text: callers that keep it
// beside the text evaluate it again without looking the text up.
struct Postfix;
using PostfixPtr = Shared<const Postfix>;
PostfixPtr PostfixOf(const QString& text);
// The value of a postfix form, as EvalArithmetic gives it for its text.
double EvalPostfix(const Postfix& pf);
// EvalArithmetic for a caller that keeps the form beside the text: once kept,
// the text is not looked up again (and is left as a cache hit leaves it), and
// the kept form is never replaced.
double EvalArithmeticKept(QString& text, PostfixPtr& kept);
// True when EvalArithmeticKept evaluates the kept form as it stands, its text not read.
bool IsKeptForm(const PostfixPtr& kept);
// Empties the expression caches (a fresh run).
void ResetArithmeticCaches();

}  // namespace kiv
