// Value evaluation: every argument text of the language ends up here.
#pragma once
#include <QString>
#include <memory>

#include "engine/shared.h"

namespace kiv {

// Turns one argument text into its value. The text may be left rewritten into an
// equivalent form (trimmed, one enclosing bracket pair removed). Never throws.
QString EvalValue(QString& text);
// ParseNumeric of EvalValue(text): a number written as such is read where its
// shape keeps it, no text of the value made.
bool EvalValueParsed(QString& text, double& out);
// The same; when the value came out of arithmetic, `number` holds it,
// `isNumber` is set and the text is not written (NumberText gives it).
QString EvalValueNumber(QString& text, double& number, bool& isNumber);
// The right side of an assignment record (its forms keep the shape);
// a number comes back as for EvalValueNumber.
struct StatementRecord;
QString EvalAssignedValue(StatementRecord& rec, double& number, bool& isNumber);
// Runs a variable assignment 「名前は　…」 (its forms keep the shape of its
// right side and the variable it wrote).
void RunAssignment(StatementRecord& rec);
// NameKey of a text, kept with the text's shape (argument texts recur).
QString NameKeyOf(const QString& text);
// NameKey of a name in one buffer per distinct key: the keys that shapes,
// postfix forms and parameter lists keep compare with a frame's keys by address.
QString SharedNameKey(const QString& name);
inline QString EvalValue(const QString& text) { QString t = text; return EvalValue(t); }

// What the evaluation finds in a text alone (which step applies, where its
// parts are), made once per distinct text; callers that evaluate one text
// again and again keep it instead of looking the text up each time.
struct ShapeInfo;
using ShapePtr = Shared<const ShapeInfo>;
ShapePtr ShapeOfText(const QString& text);
// EvalValue of a text whose shape the caller kept.
QString EvalWithShape(QString& text, const ShapePtr& shape);
// The number an arithmetic operand stands for (false: it is no number), its
// text not written when it comes out as a number. The caller holds `shape`
// unchanged while it runs (an operand of a postfix form keeps its shape).
bool EvalOperandNumber(const QString& text, const ShapePtr& shape, double& out);
// The number an arithmetic operand that is no plain word stands for (0 when it
// is none), as EvalOperandNumber gives it. `shape` is the operand's kept shape,
// found here at first use. A list cell that a counter names and that was
// written as a whole number is read at once, and a call of a procedure goes to
// the call at once.
double OperandValueOf(const QString& text, ShapePtr& shape);
// The variable a text names when it evaluates as a plain word and a variable
// has that name; else null. Nothing is evaluated.
struct xxCmdData;
const xxCmdData* WordVariable(const ShapePtr& shape);
// EvalValueNumber of a text whose shape the caller kept.
QString EvalNumberWithShape(const QString& text, const ShapePtr& shape, double& number, bool& isNumber);

}  // namespace kiv
