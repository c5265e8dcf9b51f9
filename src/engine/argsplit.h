// The argument splitters that evaluate their pieces: the text toolkit cuts,
// the evaluation gives each piece its value. They stand apart from textkit so
// that the evaluation, which uses the toolkit, is not used by it.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <span>

#include "engine/textkit.h"

namespace kiv {

// The argument splitter of the function handlers: one enclosing （…） is removed,
// the text is cut at every top-level separator (NextSeparator, all kinds), and
// piece k goes to target k (evaluated with EvalValue when `evaluate`). Pieces
// beyond the targets are still evaluated, then dropped.
void SplitArgs(const QString& text, bool evaluate, std::span<const ArgTarget> targets);
inline void SplitArgs(const QString& text, bool evaluate, std::initializer_list<ArgTarget> targets) {
  SplitArgs(text, evaluate, std::span<const ArgTarget>(targets.begin(), targets.size()));
}
// The pieces SplitArgs would hand out, unevaluated (the enclosing （…） removed).
QStringList SplitArgPieces(const QString& text);

// Splits a setting value: a raw text holding a top-level separator is cut and each
// piece evaluated; otherwise the evaluated value is cut and its pieces used as
// they are. No enclosing brackets are removed. (The two fields of SettingRequest.)
void SplitArgsOf(const QString& rawText, const QString& valueText, std::span<const ArgTarget> targets);
inline void SplitArgsOf(const QString& rawText, const QString& valueText,
                        std::initializer_list<ArgTarget> targets) {
  SplitArgsOf(rawText, valueText, std::span<const ArgTarget>(targets.begin(), targets.size()));
}

// The pieces between separators outside the standard brackets, evaluated when
// asked. A piece holding a tab becomes two items; an empty text gives no items.
QStringList SplitTopLevel(const QString& text, QStringView separator, bool evaluate);

// Cuts like SplitArgs (no brackets removed) and returns the pieces as ListText
// items (EscapeListItem); a text of one piece gives that piece itself.
QStringList SplitArgsToArray(const QString& text, bool evaluate);

// ToNumber of the value of the expression.
double EvalNumber(const QString& text);
}  // namespace kiv
