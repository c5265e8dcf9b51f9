// Small text rules that every part of the engine shares: trimming, name keys,
// the number text form. One helper per rule.
#pragma once
#include <QString>

namespace kiv {

// Removes leading and trailing half-width and full-width spaces.
QString Trim(const QString& s);
// Only the leading, or only the trailing, spaces.
QString TrimStart(const QString& s);
QString TrimEnd(const QString& s);

// The key under which names are compared: letter case and the width of ASCII
// letters and digits are folded (ｂｏｔａｎ１ = BOTAN1 = botan１); kana stay.
QString NameKey(const QString& name);

// Full-width digits, letters and signs of the ASCII range become half-width.
QString ToHalfWidthAscii(const QString& s);

// The engine's text form of a number: at most 15 significant digits, no
// trailing zeros, exponent form "1E+15" for very large and small magnitudes.
QString NumberText(double v);

}  // namespace kiv
