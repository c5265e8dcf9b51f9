// The postfix form of an expression depends on its text alone: it is worked out
// once per distinct text and run (PostfixCache with its OperandCache of numbers
// and operator codes); only named operands are evaluated at each use.
#include "engine/arith.h"

#include <QHash>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/caches.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

namespace {

enum Code { Operand = 0, Add = 1, Sub = 2, Mul = 3, Div = 4, Pow = 5, Mod = 6, IntDiv = 7 };

struct Token {
  int code = Operand;   // 1-7 operators, 0 a name or call evaluated at each use
  bool isNumber = false;
  double number = 0;
  QString text;
  QString key;          // a plain word: its variable key, folded once
  mutable VarCache var;
  mutable ShapePtr shape;  // any other operand: its value shape, found at first use
};

}  // namespace

struct Postfix {
  std::vector<Token> tokens;
  bool binary = false;  // two operands and one operator: evaluated without a stack
};

namespace {

// PostfixCache and OperandCache in one table: the operand numbers and codes sit
// beside the tokens they belong to.
QHash<QString, PostfixPtr>& PostfixCache() { return KIV_TEXT_CACHE(QHash<QString, PostfixPtr>); }

// A word that EvalValue would look up as a variable first.
bool IsPlainWord(const QString& t) {
  static const QString marks = QStringLiteral("「」（）()［］＆");
  for (QChar c : t)
    if (marks.contains(c)) return false;
  return true;
}

int OperatorCode(QChar c) {
  switch (c.unicode()) {
    case '+': return Add;
    case '-': return Sub;
    case '*': return Mul;
    case '/': return Div;
    case '^': return Pow;
    case '%': return Mod;
    case '\\': return IntDiv;
    default: return Operand;
  }
}

int Level(int code) {
  switch (code) {
    case Add: case Sub: return 1;
    case Mul: case Div: case Mod: case IntDiv: return 2;
    case Pow: return 3;
    default: return 4;
  }
}

// The depth of 「」 at a character: round brackets inside a literal are its text,
// neither grouping nor a call, and keep their width.
struct QuoteDepth {
  int open = 0;
  bool InsideAfter(QChar c) {
    if (c == u'「') ++open;
    else if (c == u'」' && open > 0) --open;
    return open > 0;
  }
};

QString Normalise(const QString& text) {
  QString s = text;
  QuoteDepth quote;
  for (QChar& c : s) {
    const bool quoted = quote.InsideAfter(c);
    switch (c.unicode()) {
      case u'＋': c = u'+'; break;
      case u'－': c = u'-'; break;
      case u'＊': case u'×': c = u'*'; break;
      case u'／': case u'÷': c = u'/'; break;
      case u'＾': c = u'^'; break;
      case u'（': if (!quoted) c = u'('; break;
      case u'）': if (!quoted) c = u')'; break;
      case u'￥': c = u'\\'; break;
      case u'％': c = u'%'; break;
      default: break;
    }
  }
  return s;
}

// Splits the normalised text into operands, operators and brackets. A call
// (a name directly followed by "(") stays one operand with full-width brackets.
QStringList Tokenise(const QString& s) {
  QStringList tokens;
  QString operand;
  int depth = 0;
  bool lastWasOperator = true;  // at the start a "-" is a sign
  auto flush = [&] {
    QString t = Trim(operand);
    if (!t.isEmpty()) {
      tokens << t;
      lastWasOperator = false;
    }
    operand.clear();
  };
  QuoteDepth quote;
  for (QChar c : s) {
    const bool quoted = quote.InsideAfter(c);
    int code = OperatorCode(c);
    bool bracket = !quoted && (c == u'(' || c == u')');
    if (code == Operand && !bracket) {
      if (depth == 0 && c == u' ') {
        flush();
      } else {
        operand += c;
      }
      continue;
    }
    if (depth > 0) {
      if (c == u'(') { ++depth; operand += u'（'; continue; }
      if (c == u')') { --depth; operand += u'）'; continue; }
      operand += c;
      continue;
    }
    if (c == u'(' && !operand.isEmpty()) {  // the bracket of a call
      depth = 1;
      operand += u'（';
      continue;
    }
    flush();
    if (c == u'-' && lastWasOperator) {
      // a sign: -x is computed as -1 * x
      tokens << QStringLiteral("-1") << QStringLiteral("*");
      lastWasOperator = true;
      continue;
    }
    tokens << QString(c);
    lastWasOperator = (c != u')');
  }
  flush();
  return tokens;
}

Postfix Convert(const QString& text) {
  QStringList tokens = Tokenise(Normalise(text));
  Postfix out;
  std::vector<QString> pending;
  auto put = [&](const QString& t) {
    Token tok;
    if (t.size() == 1 && OperatorCode(t[0]) != Operand) {
      tok.code = OperatorCode(t[0]);
    } else if (IsNumeric(t, false)) {
      tok.isNumber = true;
      tok.number = ToNumber(t);
    } else {
      tok.text = t;
      if (IsPlainWord(t)) tok.key = SharedNameKey(t);
    }
    out.tokens.push_back(tok);
  };
  for (const QString& t : tokens) {
    if (t == QStringLiteral("(")) {
      pending.push_back(t);
    } else if (t == QStringLiteral(")")) {
      while (!pending.empty() && pending.back() != QStringLiteral("(")) {
        put(pending.back());
        pending.pop_back();
      }
      if (!pending.empty()) pending.pop_back();
    } else if (t.size() == 1 && OperatorCode(t[0]) != Operand) {
      int level = Level(OperatorCode(t[0]));
      while (!pending.empty() && pending.back() != QStringLiteral("(") &&
             Level(OperatorCode(pending.back()[0])) >= level) {
        put(pending.back());
        pending.pop_back();
      }
      pending.push_back(t);
    } else {
      put(t);
    }
  }
  while (!pending.empty()) {
    put(pending.back());
    pending.pop_back();
  }
  const auto& t = out.tokens;
  out.binary = t.size() == 3 && t[0].code == Operand && t[1].code == Operand && t[2].code != Operand;
  return out;
}

// Division, powers and the integer operations; false as for Apply.
[[gnu::noinline]] bool ApplyOther(int code, double l, double r, double& result) {
  switch (code) {
    case Div:
      if (r == 0) {
        RaiseError(8, IconExclamation, QStringLiteral("0で割ることはできません"));
        return false;
      }
      result = l / r;
      break;
    case Pow: result = std::pow(l, r); break;
    case Mod:
    case IntDiv: {
      qint32 a, b;
      if (!ToInt32(l, a) || !ToInt32(r, b)) return false;
      if (b == 0) {
        RaiseError(8, IconExclamation, QStringLiteral("0で割ることはできません"));
        return false;
      }
      if (a == std::numeric_limits<qint32>::min() && b == -1) return false;
      result = code == Mod ? double(a % b) : double(a / b);
      break;
    }
    default: return false;
  }
  return std::isfinite(result);
}

// One operation; false leaves the left operand as the step's result.
inline bool Apply(int code, double l, double r, double& result) {
  switch (code) {
    case Add: result = l + r; break;
    case Sub: result = l - r; break;
    case Mul: result = l * r; break;
    default: return ApplyOther(code, l, r, result);
  }
  return std::isfinite(result);
}

[[gnu::always_inline]] inline double OperandNumber(const Token& t) {
  if (t.isNumber) return t.number;
  if (!t.key.isEmpty())
    if (const xxCmdData* var = FindVariableCached(t.key, t.var)) {
      double d;
      return var->Value.ToNumber(d) ? d : 0.0;
    }
  // the operand's shape is kept with the token: no lookup of its text
  return OperandValueOf(t.text, t.shape);
}

// `slot` has room for every token; slot[0] is the result when no operand came.
double EvaluateInto(const Postfix& pf, double* slot) {
  size_t count = 0;
  for (const Token& t : pf.tokens) {
    if (t.code == Operand) {
      slot[count++] = OperandNumber(t);
    } else {
      if (count >= 2) {
        double result;
        if (Apply(t.code, slot[count - 2], slot[count - 1], result)) slot[count - 2] = result;
      }
      if (count > 0) --count;
    }
  }
  return slot[0];
}

// Any form but two operands and one operator.
[[gnu::noinline]] double EvaluateStacked(const Postfix& pf) {
  const size_t n = pf.tokens.size();
  if (n == 0) return 0;
  if (n > 32) {
    std::vector<double> big(n, 0.0);
    return EvaluateInto(pf, big.data());
  }
  double small[32];
  small[0] = 0;  // every other slot is written before it is read
  return EvaluateInto(pf, small);
}

[[gnu::always_inline]] inline double Evaluate(const Postfix& pf) {
  if (pf.binary) [[likely]] {
    const Token* t = pf.tokens.data();
    const double l = OperandNumber(t[0]);
    const double r = OperandNumber(t[1]);
    double result;
    return Apply(t[2].code, l, r, result) ? result : l;
  }
  return EvaluateStacked(pf);
}

inline double RoundTo15Places(double v) {
  if (std::fabs(v) < 10) {
    // a whole number is its own rounding
    if (v == double(static_cast<long long>(v))) return v;
    double r = std::nearbyint(v * 1e15) / 1e15;
    if (std::isfinite(r)) return r;
  }
  return v;
}

}  // namespace

double EvalArithmetic(QString& text) {
  auto& cache = PostfixCache();
  auto it = cache.constFind(text);
  PostfixPtr pf;
  if (it == cache.constEnd() || (*it)->tokens.size() <= 1) {
    if (cache.size() > 100000) cache.clear();  // bounded
    const QString key = text;
    pf = MakeShared<const Postfix>(Convert(key));
    cache.insert(key, pf);
    text = Normalise(key);
  } else {
    pf = *it;  // held here: a nested evaluation may change the cache
  }
  return RoundTo15Places(Evaluate(*pf));
}

PostfixPtr PostfixOf(const QString& text) {
  auto& cache = PostfixCache();
  auto it = cache.constFind(text);
  if (it != cache.constEnd()) return *it;
  if (cache.size() > 100000) cache.clear();  // bounded
  PostfixPtr pf = MakeShared<const Postfix>(Convert(text));
  cache.insert(text, pf);
  return pf;
}

double EvalPostfix(const Postfix& pf) { return RoundTo15Places(Evaluate(pf)); }

bool IsKeptForm(const PostfixPtr& kept) { return kept && kept->tokens.size() > 1; }

double EvalArithmeticKept(QString& text, PostfixPtr& kept) {
  if (IsKeptForm(kept)) {
    const PostfixPtr held = kept;
    return EvalPostfix(*held);
  }
  const QString given = text;
  double v = EvalArithmetic(text);
  // a form once kept stays: evaluations of it may be under way
  if (!kept) kept = PostfixCache().value(given);
  return v;
}

void ResetArithmeticCaches() { PostfixCache().clear(); }

}  // namespace kiv
