// Small text rules that every part of the engine shares: trimming, name keys,
// the number text form. One helper per rule.
#pragma once
#include <QString>
#include <cmath>
#include <cstring>

namespace kiv {

// Removes leading and trailing half-width and full-width spaces.
QString Trim(const QString& s);
// Only the leading, or only the trailing, spaces.
QString TrimStart(const QString& s);
QString TrimEnd(const QString& s);

// The key under which names are compared: letter case and the width of ASCII
// letters and digits are folded (ｂｏｔａｎ１ = BOTAN1 = botan１); kana stay.
QString NameKey(const QString& name);
// NameKey of one character: folding keeps every position, so two texts fold
// alike exactly when their characters do, one by one.
inline char16_t FoldNameChar(char16_t u) {
  if (u < 0x80) return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
  if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF41 && u <= 0xFF5A)) return char16_t(u - 0xFEE0);  // digits, a-z
  if (u >= 0xFF21 && u <= 0xFF3A) return char16_t(u - 0xFEE0 + 32);                              // A-Z
  if (u < 0x3000) return QChar(u).toLower().unicode();
  return u;
}

// Full-width digits, letters and signs of the ASCII range become half-width.
QString ToHalfWidthAscii(const QString& s);

// True when two texts share one buffer of the same length. A cache that keeps
// a copy of the text it was made for stays valid while this holds: the copy
// keeps the buffer alive, so any change to the other text gives it a new one.
inline bool IsSameText(const QString& a, const QString& b) {
  // the raw buffers: two null texts share "no buffer"
  return a.data_ptr().data() == b.data_ptr().data() && a.size() == b.size();
}

// Equality of two texts, decided at once when they share one buffer.
inline bool TextEquals(const QString& a, const QString& b) {
  return a.size() == b.size() &&
         (a.constData() == b.constData() ||
          std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// A whole number below 1E15 in magnitude: its text is its digits and reads
// back as the same number. (No call of floor: this is asked on every assignment.)
inline bool IsExactWhole(double v) {
  return std::fabs(v) < 1e15 && v == double(static_cast<long long>(v));
}

// The engine's text form of a number: at most 15 significant digits, no
// trailing zeros, exponent form "1E+15" for very large and small magnitudes.
QString NumberText(double v);
// NumberText as characters, written to out (kNumberChars of room); returns their count.
constexpr qsizetype kNumberChars = 48;
qsizetype NumberChars(double v, char* out);
qsizetype NumberChars(double v, char16_t* out);
// NumberText of a finite number that is no whole number below 1E15, and the
// number that text reads back as (NaN when it reads as none).
QString NumberTextRead(double v, double& readBack);

}  // namespace kiv
