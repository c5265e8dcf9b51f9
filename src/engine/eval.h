// Value evaluation: every argument text of the language ends up here.
#pragma once
#include <QString>

namespace kiv {

// Turns one argument text into its value. The text may be left rewritten into an
// equivalent form (trimmed, one enclosing bracket pair removed). Never throws.
QString EvalValue(QString& text);
// The same; when the value came out of arithmetic, `number` holds it and
// `isNumber` is set (the text is then its number text).
QString EvalValueNumber(QString& text, double& number, bool& isNumber);
inline QString EvalValue(const QString& text) { QString t = text; return EvalValue(t); }

}  // namespace kiv
