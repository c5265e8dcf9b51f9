#include "engine/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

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
  for (QChar& c : r) {
    ushort u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) u -= 0xFEE0;            // digits
    else if (u >= 0xFF21 && u <= 0xFF3A) u -= 0xFEE0;       // A-Z
    else if (u >= 0xFF41 && u <= 0xFF5A) u -= 0xFEE0;       // a-z
    if (u >= 'A' && u <= 'Z') u += 32;
    else if (u >= 0x80 && u < 0x3000) u = QChar(u).toLower().unicode();
    c = QChar(u);
  }
  return r;
}

namespace {

// The text of a finite number that is no whole number below 1E15, as
// characters; returns their count. The digits are those printf's "%.14E" and
// "%.15G" write (to_chars rounds the same way, without printf's cost).
qsizetype FractionText(double v, char* out) {
  const double a = std::fabs(v);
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

QString NumberText(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (v == 0) return QStringLiteral("0");
  // Whole numbers below 1E15 in plain decimal; that is the common case in loops.
  if (IsExactWhole(v)) {
    // whole numbers are the common case in loops: written without printf
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, (long long)v).ptr;
    const qsizetype n = end - buf;
    QString s(n, Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i) out[i] = QLatin1Char(buf[i]);
    return s;
  }
  char out[48];
  return QString::fromLatin1(out, FractionText(v, out));
}

QString NumberTextRead(double v, double& readBack) {
  char out[48];
  const qsizetype n = FractionText(v, out);
  if (std::from_chars(out, out + n, readBack).ec != std::errc()) readBack = std::nan("");
  return QString::fromLatin1(out, n);
}

}  // namespace kiv
