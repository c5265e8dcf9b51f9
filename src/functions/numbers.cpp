// The number functions: radix texts, the rounding family, trigonometry in
// degrees, roots and logarithms, 乱数, パーセント and 通貨形式, 判別 and the bit operations.
#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/text.h"
#include "engine/textkit.h"

namespace kiv {

namespace {

// The language's π, and its degree factor 3.14159 ÷ 180 (not π ÷ 180): programs
// rely on サイン（30） being 0.4999996 and ラジアン（180） being 3.14159.
constexpr double LanguagePi = 3.14159;
constexpr double DegreeFactor = LanguagePi / 180;
static_assert(std::bit_cast<std::uint64_t>(DegreeFactor) == 0x3F91DF45A50DE270ull);

// A real result in the number text form; one beyond the range of reals overflows.
QString RealText(double v) {
  if (!std::isfinite(v)) FailOverflow();
  return NumberText(v);
}

// a ÷ b as real arithmetic fails: 0 ÷ 0 is an overflow, x ÷ 0 a plain failure.
double Divide(double a, double b) {
  if (b == 0) {
    if (a == 0) FailOverflow();
    Fail();
  }
  return a / b;
}

double PowerOfTen(double d) {
  const double p = std::pow(10.0, d);
  if (!std::isfinite(p)) FailOverflow();
  return p;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// x and the digit count of the rounding family ("split, two reals").
void ReadRealAndDigits(const QString& args, double& x, double& digits) {
  x = 0;
  digits = 0;
  SplitArgs(args, true, {x, digits});
}

// Both operands of a bit operation.
void ReadTwoWhole(const QString& args, qint32& a, qint32& b) {
  a = 0;
  b = 0;
  SplitArgs(args, true, {a, b});
}

// ------------------------------------------------------------ regional texts

// Decimal digits of round(magnitude × 10^decimals), half away from zero, taken
// from the 15-significant-digit form of the magnitude (1.005 rounds as written).
std::string ScaledDigits(double magnitude, int decimals) {
  const QString e = QString::number(magnitude, 'e', 14);
  const qsizetype ep = e.indexOf(u'e');
  std::string digits = e.left(ep).remove(u'.').toStdString();
  const int pointAt = e.mid(ep + 1).toInt() + 1 + decimals;  // digits before the point
  std::string whole;
  bool up = false;
  if (pointAt <= 0) {
    whole = "0";
    up = pointAt == 0 && digits[0] >= '5';
  } else if (pointAt >= int(digits.size())) {
    whole = digits + std::string(size_t(pointAt) - digits.size(), '0');
  } else {
    whole = digits.substr(0, size_t(pointAt));
    up = digits[size_t(pointAt)] >= '5';
  }
  if (up) {
    qsizetype i = qsizetype(whole.size()) - 1;
    for (; i >= 0 && whole[size_t(i)] == '9'; --i) whole[size_t(i)] = '0';
    if (i < 0) whole.insert(whole.begin(), '1');
    else ++whole[size_t(i)];
  }
  const size_t lead = whole.find_first_not_of('0');
  return lead == std::string::npos ? std::string("0") : whole.substr(lead);
}

// The Japanese number form: "," between groups of three, "." and `decimals`
// places, a leading zero, "-" in front when the rounded value is not zero.
QString JapaneseNumber(double v, int decimals, const QString& prefix, const QString& suffix) {
  if (!std::isfinite(v)) FailOverflow();
  std::string digits = ScaledDigits(std::fabs(v), decimals);
  const bool negative = v < 0 && digits != "0";
  if (digits.size() <= size_t(decimals)) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
  const std::string whole = digits.substr(0, digits.size() - size_t(decimals));
  QString text;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) text += u',';
    text += QChar(whole[i]);
  }
  if (decimals > 0) text += u'.' + QString::fromStdString(digits.substr(whole.size()));
  return (negative ? QStringLiteral("-") : QString()) + prefix + text + suffix;
}

// ------------------------------------------------------------ radix texts

void FnHexToDecimal(QString& result, QString& args) {
  QString text = ToHalfWidthAscii(EvalValue(args));
  if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) text.remove(0, 2);
  if (text.startsWith(u'-')) {
    RaiseError(8, IconInformation, text);
    return;
  }
  double value = 0;
  for (QChar c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) Fail();
    value = value * 16 + digit;
  }
  result = RealText(value);
}

// A negative number is written in its 32-bit two's-complement form (-1 is FFFFFFFF).
void FnToHex(QString& result, QString& args) {
  qint32 n = 0;
  if (!ToInt32(EvalNumber(args), n)) FailOverflow();
  result = QString::number(quint32(n), 16).toUpper();
}

// ------------------------------------------------------------ rounding

void FnRoundDown(QString& result, QString& args) {
  double x, d;
  ReadRealAndDigits(args, x, d);
  if (d == 0) {
    result = RealText(std::trunc(x));
    return;
  }
  const double p = PowerOfTen(d);
  result = RealText(Divide(std::trunc(x * p), p));
}

// Adds 0.9, not 1: a part below the digit place under 0.1 of a unit is not raised.
void FnRoundUp(QString& result, QString& args) {
  double x, d;
  ReadRealAndDigits(args, x, d);
  if (d == 0) {
    result = RealText(std::floor(x + 0.9));
    return;
  }
  const double p = PowerOfTen(d);
  result = RealText(Divide(std::floor(x * p + 0.9), p));
}

void FnIntPart(QString& result, QString& args) {
  QString value = EvalValue(args);
  result = RealText(std::floor(EvalNumber(value)));
}

// Half away from zero; a positive digit count names the decimal place rounded at.
void FnRound(QString& result, QString& args) {
  double x, d;
  ReadRealAndDigits(args, x, d);
  const double h = x >= 0 ? 0.5 : -0.5;
  const double place = d > 0 ? d - 1 : d;
  if (place == 0) {
    result = RealText(std::trunc(x + h));
    return;
  }
  const double p = PowerOfTen(place);
  result = RealText(Divide(std::trunc(x * p + h), p));
}

// ------------------------------------------------------------ trigonometry

void FnSin(QString& result, QString& args) { result = RealText(std::sin(EvalNumber(args) * DegreeFactor)); }
void FnCos(QString& result, QString& args) { result = RealText(std::cos(EvalNumber(args) * DegreeFactor)); }
void FnTan(QString& result, QString& args) { result = RealText(std::tan(EvalNumber(args) * DegreeFactor)); }
void FnAtn(QString& result, QString& args) { result = RealText(std::atan(EvalNumber(args))); }
void FnPi(QString& result, QString&) { result = NumberText(LanguagePi); }
void FnRadians(QString& result, QString& args) { result = RealText(EvalNumber(args) * DegreeFactor); }

// Through the arc tangent, so the true π is carried; ±1 give the limits of the
// formula (it divides by zero there), outside -1..1 there is no value.
void FnAsin(QString& result, QString& args) {
  const double x = EvalNumber(args);
  if (std::fabs(x) > 1) Fail();
  const double halfPi = 2 * std::atan(1.0);
  if (std::fabs(x) == 1) {
    result = RealText(x * halfPi);
    return;
  }
  result = RealText(std::atan(x / std::sqrt(1 - x * x)));
}

void FnAcos(QString& result, QString& args) {
  const double x = EvalNumber(args);
  if (std::fabs(x) > 1) Fail();
  const double halfPi = 2 * std::atan(1.0);
  if (std::fabs(x) == 1) {
    result = RealText(x > 0 ? 0.0 : 2 * halfPi);
    return;
  }
  result = RealText(std::atan(-x / std::sqrt(1 - x * x)) + halfPi);
}

// ------------------------------------------------------------ roots, powers, logarithms

void FnAbs(QString& result, QString& args) { result = RealText(std::fabs(EvalNumber(args))); }

void FnSqrt(QString& result, QString& args) {
  const double x = EvalNumber(args);
  if (x < 0) Fail();
  result = RealText(std::sqrt(x));
}

void FnExp(QString& result, QString& args) { result = RealText(std::exp(EvalNumber(args))); }

void FnLog(QString& result, QString& args) {
  QString xText, baseText;
  SplitArgs(args, false, {xText, baseText});
  const double x = EvalNumber(xText);
  if (x <= 0) Fail();
  if (Trim(baseText).isEmpty()) {
    result = RealText(std::log(x));
    return;
  }
  const double base = EvalNumber(baseText);
  if (base <= 0 || base == 1) Fail();
  result = RealText(std::log(x) / std::log(base));
}

// ------------------------------------------------------------ random numbers

// Catches its own failures. One number a gives 0..a (a..0 when a is negative).
void FnRandom(QString& result, QString& args) {
  SkipFailure([&] {
    qint32 a = 0, b = 0;
    ReadTwoWhole(args, a, b);
    qint64 low = qMin<qint64>(0, a), high = qMax<qint64>(0, a);
    if (b != 0) {
      if (b < a) {
        RaiseError(8, IconInformation);
        return;
      }
      low = a;
      high = b;
    }
    const qint64 count = high - low + 1;
    if (count > std::numeric_limits<qint32>::max()) {
      RaiseError(11, IconStop);
      return;
    }
    // a single-precision value in [0, 1): the generator's top 24 bits
    const float r = float(KIV().Random() >> 8) * (1.0f / 16777216.0f);
    result = NumberText(double(low) + std::floor(double(r) * double(count)));
  });
}

// ------------------------------------------------------------ percent and currency

// Two decimals, as the Japanese regional settings give them.
void FnPercent(QString& result, QString& args) {
  double v = 0;
  if (!ParseNumeric(EvalValue(args), v)) Fail();
  result = JapaneseNumber(v * 100, 2, QString(), QStringLiteral("%"));
}

// Yen: the sign in front, no decimals, "-" before the sign when negative.
void FnCurrency(QString& result, QString& args) {
  double v = 0;
  if (!ParseNumeric(EvalValue(args), v)) Fail();
  result = JapaneseNumber(v, 0, QString(QChar(0x00A5)), QString());
}

// ------------------------------------------------------------ 判別

void FnChoose(QString& result, QString& args) {
  QString condition, ifTrue, ifFalse;
  SplitArgs(args, false, {condition, ifTrue, ifFalse});
  QString whenTrue = QStringLiteral("1"), whenFalse = QStringLiteral("0");
  if (!Trim(ifTrue).isEmpty() || !Trim(ifFalse).isEmpty()) {
    whenTrue = EvalValue(ifTrue);
    whenFalse = EvalValue(ifFalse);
  }
  result = EvalConditionGroups(condition, CmpEqual, 0) ? whenTrue : whenFalse;
}

// ------------------------------------------------------------ bit operations

void FnOr(QString& result, QString& args) {
  qint32 a, b;
  ReadTwoWhole(args, a, b);
  result = QString::number(a | b);
}

void FnImp(QString& result, QString& args) {
  qint32 a, b;
  ReadTwoWhole(args, a, b);
  result = QString::number(~a | b);
}

void FnXor(QString& result, QString& args) {
  qint32 a, b;
  ReadTwoWhole(args, a, b);
  result = QString::number(a ^ b);
}

void FnEqv(QString& result, QString& args) {
  qint32 a, b;
  ReadTwoWhole(args, a, b);
  result = QString::number(~(a ^ b));
}

void FnAnd(QString& result, QString& args) {
  qint32 a, b;
  ReadTwoWhole(args, a, b);
  result = QString::number(a & b);
}

}  // namespace

void RegisterNumberFunctions(NameTable& t) {
  RegisterFunction(t, FnHexToDecimal, QStringLiteral("１０進数,１０進"), 1);
  RegisterFunction(t, FnToHex, QStringLiteral("１６進数,１６進"), 1);
  RegisterFunction(t, FnRoundDown, QStringLiteral("切り捨て"), 1, QStringLiteral("から,位"));
  RegisterFunction(t, FnRoundUp, QStringLiteral("切り上げ"), 1);
  RegisterFunction(t, FnIntPart, QStringLiteral("小数切り捨て"), 1);
  RegisterFunction(t, FnSin, QStringLiteral("サイン,ＳＩＮ"), 1, QStringLiteral("度"));
  RegisterFunction(t, FnCos, QStringLiteral("コサイン,ＣＯＳ"), 1, QStringLiteral("度"));
  RegisterFunction(t, FnTan, QStringLiteral("タンジェント,ＴＡＮ"), 1, QStringLiteral("度"));
  RegisterFunction(t, FnAtn, QStringLiteral("アークタンジェント"), 1);
  RegisterFunction(t, FnPi, QStringLiteral("円周率"), 0);
  RegisterFunction(t, FnAsin, QStringLiteral("アークサイン"), 1);
  RegisterFunction(t, FnAcos, QStringLiteral("アークコサイン"), 1);
  RegisterFunction(t, FnRadians, QStringLiteral("ラジアン"), 1, QStringLiteral("度"));
  RegisterFunction(t, FnRound, QStringLiteral("四捨五入"), 1, QStringLiteral("から,位"));
  RegisterFunction(t, FnAbs, QStringLiteral("絶対値"), 1);
  RegisterFunction(t, FnSqrt, QStringLiteral("平方根,平方"), 1);
  RegisterFunction(t, FnExp, QStringLiteral("べき乗,ＥＸＰ"), 1);
  RegisterFunction(t, FnRandom, QStringLiteral("乱数"), 1, QStringLiteral("まで"));
  RegisterFunction(t, FnPercent, QStringLiteral("パーセント"), 1);
  RegisterFunction(t, FnCurrency, QStringLiteral("通貨形式"), 1);
  RegisterFunction(t, FnLog, QStringLiteral("ログ,ＬＯＧ"), 1);
  RegisterFunction(t, FnChoose, QStringLiteral("判別"), 3, QStringLiteral("について,と,で"));
  RegisterFunction(t, FnOr, QStringLiteral("論理和,ＯＲ"), 2);
  RegisterFunction(t, FnImp, QStringLiteral("論理包含"), 2);
  RegisterFunction(t, FnXor, QStringLiteral("排他的論理和,ＸＯＲ"), 2);
  RegisterFunction(t, FnEqv, QStringLiteral("論理等価"), 2);
  RegisterFunction(t, FnAnd, QStringLiteral("論理積"), 2);
}

}  // namespace kiv
