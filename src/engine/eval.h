// Value evaluation: every argument text of the language ends up here.
#pragma once
#include <QString>

namespace kiv {

// Turns one argument text into its value. The text may be left rewritten into an
// equivalent form (trimmed, one enclosing bracket pair removed). Never throws.
QString EvalValue(QString& text);
inline QString EvalValue(const QString& text) { QString t = text; return EvalValue(t); }

}  // namespace kiv
