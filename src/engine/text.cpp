#include "engine/text.h"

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
  for (QChar& c : r) c = QChar(FoldNameChar(c.unicode()));
  return r;
}

QString NumberText(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (v == 0) return QStringLiteral("0");
  double a = std::fabs(v);
  // Whole numbers below 1E15 in plain decimal; that is the common case in loops.
  if (a < 1e15 && v == std::floor(v)) {
    // whole numbers are the common case in loops: written without printf
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, (long long)v).ptr;
    const qsizetype n = end - buf;
    QString s(n, Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i) out[i] = QLatin1Char(buf[i]);
    return s;
  }
  char buf[40];
  if (a >= 1e15 || a < 1e-4) {
    std::snprintf(buf, sizeof buf, "%.14E", v);
    // mantissa: strip trailing zeros; exponent: sign and no leading zeros
    QString s = QString::fromLatin1(buf);
    qsizetype epos = s.indexOf(u'E');
    QString mant = s.left(epos), ex = s.mid(epos + 1);
    if (mant.contains(u'.')) {
      while (mant.endsWith(u'0')) mant.chop(1);
      if (mant.endsWith(u'.')) mant.chop(1);
    }
    QChar sign = ex[0];
    QString digits = ex.mid(1);
    while (digits.size() > 2 && digits[0] == u'0') digits.remove(0, 1);
    return mant + u'E' + sign + digits;
  }
  std::snprintf(buf, sizeof buf, "%.15G", v);
  QString s = QString::fromLatin1(buf);
  if (s.contains(u'.') && !s.contains(u'E')) {
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  return s;
}

}  // namespace kiv
