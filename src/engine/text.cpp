#include "engine/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace kiv {

static inline bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x3000); }

QString Trim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  if (b == 0 && e == s.size()) return s;
  return s.mid(b, e - b);
}

QString TrimStart(const QString& s) {
  qsizetype b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return b == 0 ? s : s.mid(b);
}

QString TrimEnd(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return e == s.size() ? s : s.left(e);
}

QString ToHalfWidthAscii(const QString& s) {
  QString r = s;
  for (QChar& c : r) {
    ushort u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(u - 0xFEE0);
    else if (u == 0x3000) c = u' ';
  }
  return r;
}

QString NameKey(const QString& name) {
  QString r = name;
  for (QChar& c : r) c = QChar(FoldNameChar(c.unicode()));
  return r;
}

namespace {

// The digits of the shortest text that reads back as v (at most 17), and the
// decimal exponent of the first.
void ShortestDigits(double v, char* digits, int& count, int& exponent) {
  char buf[40];
  const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const char* p = buf + (buf[0] == '-');
  count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int x = 0;
  std::from_chars(p + 2, end, x);
  exponent = p[1] == '-' ? -x : x;
}

// The shortest digits of a normal number rounded to 15: what rounding the number
// itself gives, since no 15-digit halfway point lies between the two, unless
// the digits end in exactly that point (false).
bool RoundTo15Digits(char* d, int& count, int& x) {
  if (count <= 15) return true;
  if (count == 16 && d[15] == '5') return false;
  const bool up = d[15] >= '5';  // a 5 with a digit after it is past the half
  count = 15;
  if (up) {
    int i = 14;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {
      d[0] = '1';
      ++x;
    }
  }
  while (count > 1 && d[count - 1] == '0') --count;
  return true;
}

// What "%.14E" (exponentForm) or "%.15G" writes, trailing zeros removed, for a
// number whose 15 significant digits hold it exactly: its digits laid out.
qsizetype LayOutDigits(bool negative, const char* d, int count, int x, bool exponentForm, char* out) {
  char* o = out;
  if (negative) *o++ = '-';
  if (exponentForm) {
    *o++ = d[0];
    if (count > 1) {
      *o++ = '.';
      o = std::copy(d + 1, d + count, o);
    }
    *o++ = 'E';
    *o++ = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax < 10) *o++ = '0';
    return std::to_chars(o, o + 4, ax).ptr - out;
  }
  if (x < 0) {
    *o++ = '0';
    *o++ = '.';
    o = std::fill_n(o, -x - 1, '0');
    return std::copy(d, d + count, o) - out;
  }
  const int whole = x + 1;
  o = std::copy(d, d + std::min(count, whole), o);
  if (count <= whole) return std::fill_n(o, whole - count, '0') - out;
  *o++ = '.';
  return std::copy(d + whole, d + count, o) - out;
}

// The text of a finite number that is no whole number below 1E15, as
// characters; returns their count. The digits are those printf's "%.14E" and
// "%.15G" write (to_chars rounds the same way, without printf's cost); a normal
// number's are found from its shortest digits. `exact`: 15 digits hold the
// number exactly, so its text reads back as the number itself.
qsizetype FractionText(double v, char* out, bool& exact) {
  const double a = std::fabs(v);
  exact = false;
  // below the normal range the shortest digits may round differently
  if (a >= std::numeric_limits<double>::min()) {
    char d[20];
    int count = 0, x = 0;
    ShortestDigits(v, d, count, x);
    exact = count <= 15;
    // "%.15G" turns to the exponent form where rounding reaches 1E+15
    if (RoundTo15Digits(d, count, x)) return LayOutDigits(v < 0, d, count, x, a >= 1e15 || a < 1e-4 || x >= 15, out);
  }
  char buf[40];
  const auto trimZeros = [](char* from, char* to) {
    if (std::find(from, to, '.') == to) return to;
    while (to[-1] == '0') --to;
    return to[-1] == '.' ? to - 1 : to;
  };
  if (a >= 1e15 || a < 1e-4) {
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    // mantissa: strip trailing zeros; exponent: sign and no leading zeros
    char* e = std::find(buf, end, 'e');
    char* o = std::copy(buf, trimZeros(buf, e), out);
    *o++ = 'E';
    *o++ = e[1];
    const char* digits = e + 2;
    while (end - digits > 2 && *digits == '0') ++digits;
    o = std::copy(digits, static_cast<const char*>(end), o);
    return o - out;
  }
  char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
  char* e = std::find(buf, end, 'e');
  if (e != end) *e = 'E';
  else end = trimZeros(buf, end);
  return std::copy(buf, end, out) - out;
}

}  // namespace

namespace {

// The digits of a whole number below 1E15 in magnitude, written from the
// last, two at a time.
template <class Char>
qsizetype WholeChars(long long whole, Char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  unsigned long long u = whole < 0 ? 0ull - (unsigned long long)whole : (unsigned long long)whole;
  static constexpr unsigned long long kPowers[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                                   10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                                   100000000000ull, 1000000000000ull, 10000000000000ull,
                                                   100000000000000ull, 1000000000000000ull};
  // the count of digits from the count of bits: log10(2) is about 1233 / 4096
  const int bits = 64 - __builtin_clzll(u | 1);
  const int guess = (bits * 1233) >> 12;
  const qsizetype n = guess + 1 - ((u | 1) < kPowers[guess]);
  if (whole < 0) *out++ = '-';
  Char* d = out + n;
  while (u > 0xFFFFFFFFull) {
    const unsigned pair = unsigned(u % 100) * 2;
    u /= 100;
    *--d = Char(kPairs[pair + 1]);
    *--d = Char(kPairs[pair]);
  }
  // the rest in 32 bits, whose division is cheaper
  unsigned v = unsigned(u);
  while (v >= 100) {
    const unsigned pair = (v % 100) * 2;
    v /= 100;
    *--d = Char(kPairs[pair + 1]);
    *--d = Char(kPairs[pair]);
  }
  if (v >= 10) {
    *--d = Char(kPairs[v * 2 + 1]);
    *--d = Char(kPairs[v * 2]);
  } else {
    *--d = Char('0' + v);
  }
  return n + (whole < 0);
}

}  // namespace

qsizetype NumberChars(double v, char* out) {
  const auto put = [out](std::string_view t) { return std::copy(t.begin(), t.end(), out) - out; };
  if (std::isnan(v)) return put("NaN");
  if (std::isinf(v)) return put(v > 0 ? "Infinity" : "-Infinity");
  // whole numbers are the common case in loops: written without printf
  if (IsExactWhole(v)) return WholeChars((long long)v, out);
  bool exact = false;
  return FractionText(v, out, exact);
}

qsizetype NumberChars(double v, char16_t* out) {
  if (IsExactWhole(v)) return WholeChars((long long)v, out);
  char narrow[kNumberChars];
  const qsizetype n = NumberChars(v, narrow);
  std::copy(narrow, narrow + n, out);
  return n;
}

QString NumberText(double v) {
  if (v == 0) return QStringLiteral("0");
  char out[kNumberChars];
  const qsizetype n = NumberChars(v, out);
  QString s(n, Qt::Uninitialized);
  std::copy(out, out + n, s.data());
  return s;
}

QString NumberTextRead(double v, double& readBack) {
  char out[48];
  bool exact = false;
  const qsizetype n = FractionText(v, out, exact);
  if (exact)
    readBack = v;
  else if (std::from_chars(out, out + n, readBack).ec != std::errc())
    readBack = std::nan("");
  return QString::fromLatin1(out, n);
}

}  // namespace kiv
