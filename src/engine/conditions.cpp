#include "engine/conditions.h"
#include "engine/caches.h"
#include "platform/jpconv.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>
#include <QHash>


#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "platform/codepage.h"
#include "platform/regex.h"
#include "platform/textfile.h"

namespace kiv {

// ------------------------------------------------------------ width and kana

// 区別しない: case, width and hiragana/katakana are not told apart.
QString CompareFoldKey(const QString& text) { return KatakanaOf(FullWidthOf(text)).toCaseFolded(); }

bool IsKanaOnly(const QString& text, int kind) {
  unsigned low = kind == KanaHiragana ? 0x829F : 0x8340;
  unsigned high = kind == KanaHiragana ? 0x82F1 : 0x8396;
  if (kind != KanaHiragana && kind != KanaKatakana) return text.isEmpty();
  QByteArray b = ToCp932(text);
  for (qsizetype i = 0; i < b.size(); ++i) {
    unsigned lead = uchar(b[i]);
    bool twoBytes = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!twoBytes || i + 1 >= b.size()) return false;
    unsigned code = lead << 8 | uchar(b[i + 1]);
    if (code < low || code > high) return false;
    ++i;
  }
  return true;
}

// ------------------------------------------------------------ file tests

namespace {

bool HasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// * and ? of a file search, matched against one name, letter case counting as
// the file system does.
bool WildcardMatch(QStringView pattern, QStringView name) {
  qsizetype p = 0, n = 0, starP = -1, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP >= 0) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// The entries a file search of the path finds, in name order, hidden and system
// entries included; a folder that cannot be read gives none.
QFileInfoList FindEntries(const QString& path) {
  QString fs = ToFsPath(path);
  if (fs.isEmpty() || !IsFileSystemName(fs)) return {};
  qsizetype slash = fs.lastIndexOf(u'/');
  QString name = fs.mid(slash + 1);
  if (!HasWildcard(name)) {
    QFileInfo fi(fs);
    if (fi.exists()) return {fi};
    return {};
  }
  QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : fs.left(slash));
  if (name == QStringLiteral("*.*")) name = QStringLiteral("*");  // every name, as programs mean it
  QDir dir(folder);
  QFileInfoList found;
  const QFileInfoList all =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& fi : all)
    if (WildcardMatch(name, fi.fileName())) found.append(fi);
  return found;
}

bool IsHiddenEntry(const QFileInfo& fi) { return fi.fileName().startsWith(u'.'); }

bool FileTest(const QString& left, int code) {
  if (code == CmpExists) return !FindEntries(left).isEmpty();
  if (code == CmpFile) {
    for (const QFileInfo& fi : FindEntries(left))
      if (!fi.isDir()) return fi.fileName().size() == FileNameOf(left).size();
    return false;
  }
  // フォルダ: no ordinary file matches, but a folder does.
  QString path = left;
  while (path.size() > 1 && (path.endsWith(u'\\') || path.endsWith(u'/'))) path.chop(1);
  bool folder = false;
  for (const QFileInfo& fi : FindEntries(path)) {
    if (fi.isDir()) folder = true;
    else if (!IsHiddenEntry(fi)) return false;
  }
  return folder;
}

// ------------------------------------------------------------ predicates

int PredicateCodeOf(const QString& word) {
  static const QHash<QString, int> words = {
      {QStringLiteral("存在する"), CmpExists}, {QStringLiteral("ファイル"), CmpFile},
      {QStringLiteral("フォルダ"), CmpFolder}, {QStringLiteral("大文字"), CmpUpper},
      {QStringLiteral("小文字"), CmpLower},    {QStringLiteral("ひらがな"), CmpHiragana},
      {QStringLiteral("カタカナ"), CmpKatakana}, {QStringLiteral("半角"), CmpHalfWidth},
      {QStringLiteral("全角"), CmpFullWidth},  {QStringLiteral("数字"), CmpNumeric},
      {QStringLiteral("文字"), CmpText},       {QStringLiteral("オブジェクト"), CmpObject},
      {QStringLiteral("空"), CmpEmpty},
  };
  return words.value(word, CmpPattern);
}

// A quoted text that is none of the words: a pattern, or the variable of that name.
bool PatternTest(const QString& left, const QString& inner) {
  QString pattern = inner;
  bool notFound = true;
  QString value = GetVariable(inner, notFound);
  if (!notFound) pattern = value;
  RegexOptions options;
  options.IgnoreCase = true;
  Regex re(pattern, options);
  bool matched = re.Test(left);
  if (re.Error().IsError()) {
    // a pattern PCRE2 rejects, or one that ran into the match limit
    RaiseError(38, IconStop, QString::number(re.Error().Number));
    return false;
  }
  return matched;
}

bool PredicateTest(const QString& left, int code, const QString& inner) {
  switch (code) {
    case CmpExists:
    case CmpFile:
    case CmpFolder:
      return FileTest(left, code);
    case CmpUpper:
      return !left.isEmpty() && !IsNumeric(left) && WideForm(left) != left && left.toUpper() == left;
    case CmpLower:
      return !left.isEmpty() && !IsNumeric(left) && WideForm(left) != left && left.toLower() == left;
    case CmpHiragana:
      return IsKanaOnly(left, KanaHiragana);
    case CmpKatakana:
      return IsKanaOnly(left, KanaKatakana);
    case CmpHalfWidth:
      // every character one byte in code page 932: a kanji has no half-width form
      return !left.isEmpty() && NarrowForm(left) == left && Cp932ByteLength(left) == left.size();
    case CmpFullWidth:
      return !left.isEmpty() && WideForm(left) == left;
    case CmpNumeric:
      return !left.isEmpty() && IsNumeric(left);
    case CmpText:
      return !IsNumeric(left);
    case CmpObject:
      return KIV().Hooks.Objects.Exists(left);
    case CmpEmpty:
      return left.isEmpty();
    case CmpPattern:
      return PatternTest(left, inner);
    default:
      return false;
  }
}

// The empty text or a numeric one: the texts that the number rule rewrites.
bool NumberLike(const QString& s) { return s.isEmpty() || IsNumeric(s); }

QString CanonicalNumber(const QString& s) { return NumberText(ToNumber(s)); }

// より上 より下 以上 以下: a side that is not a number makes it true.
bool OrderTest(const QString& left, const QString& right, int code) {
  double a = 0, b = 0;
  if (!ParseNumeric(left, a) || !ParseNumeric(right, b)) return true;
  switch (code) {
    case CmpGreater: return a > b;
    case CmpLess: return a < b;
    case CmpGreaterEqual: return a >= b;
    default: return a <= b;
  }
}

bool RangeTest(const QString& left, const QString& low, const QString& high) {
  double v = 0, bound = 0;
  if (!ParseNumeric(left, v)) v = 0;
  if (ParseNumeric(low, bound) && v < bound) return false;
  if (ParseNumeric(high, bound) && v > bound) return false;
  return true;
}

bool AlternativesTest(QString& left, QString first, QString second) {
  if (NumberLike(first) && NumberLike(second)) {
    first = CanonicalNumber(first);
    second = CanonicalNumber(second);
    // a text that is no number stays itself: "abc" is not 0
    if (NumberLike(left)) left = CanonicalNumber(left);
  }
  return left == first || left == second;
}

}  // namespace

// ------------------------------------------------------------ CompareValues

namespace {

// The structure of a right side: quoted (a predicate or a pattern), a range or
// alternatives and where they split. It depends on the text alone.
struct RightShape {
  bool quoted = false;
  QString inner;
  int predicate = 0;
  qsizetype splitAt = -1;
  int splitWidth = 0;
  int splitCode = 0;
};

RightShape ShapeOfRight(const QString& right) {
  RightShape r;
  QString trimmed = Trim(right);
  r.quoted = trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"');
  if (r.quoted) {
    r.inner = trimmed.mid(1, trimmed.size() - 2);
    r.predicate = PredicateCodeOf(r.inner);
  }
  // 「低 から 高」 and 「甲 または 乙」, a full-width space counting as a space
  QString spaced = right;
  spaced.replace(QChar(0x3000), u' ');
  if ((r.splitAt = spaced.indexOf(QStringLiteral(" から "))) >= 0) {
    r.splitWidth = 4;
    r.splitCode = CmpRange;
  } else if ((r.splitAt = spaced.indexOf(QStringLiteral(" または "))) >= 0) {
    r.splitWidth = 5;
    r.splitCode = CmpAlternatives;
  }
  return r;
}

using RightShapePtr = Shared<const RightShape>;

RightShapePtr RightShapeOf(const QString& right) {
  struct Cache {
    QHash<QString, RightShapePtr> map;
    TextMemo<RightShapePtr> memo;
  };
  auto& cache = KIV_TEXT_CACHE(Cache);
  if (const RightShapePtr* hit = cache.memo.Find(right)) return *hit;
  auto it = cache.map.constFind(right);
  if (it == cache.map.constEnd()) {
    if (cache.map.size() > 50000) cache.map.clear();  // bounded
    it = cache.map.insert(right, MakeShared<const RightShape>(ShapeOfRight(right)));
  }
  cache.memo.Put(right, *it);
  return *it;
}

}  // namespace

namespace {

// CompareValues with the left side possibly held as a number (leftNumber):
// its text is written only when the comparison needs it.
bool CompareSides(QString& left, const double* leftNumber, QString& right, int comparison) {
  const RightShapePtr held = RightShapeOf(right);  // held: evaluation may run programs
  const RightShape& shape = *held;
  int code = shape.quoted ? shape.predicate : comparison;
  const bool quoted = shape.quoted;
  const QString& inner = shape.inner;
  QString first, second;
  bool split = false;
  if (shape.splitAt >= 0) {
    code = shape.splitCode;
    first = EvalValue(right.left(shape.splitAt));
    second = EvalValue(right.mid(shape.splitAt + shape.splitWidth));
    split = true;
  }
  if (!quoted && !split) right = EvalValue(right);

  // two whole numbers of up to 15 digits are their own canonical form in value:
  // the order is decided without writing them again
  double a = 0, b = 0;
  const bool leftWhole = leftNumber ? IsExactWhole(a = *leftNumber) : ParseSmallWhole(left, a);
  if (code >= CmpGreater && code <= CmpLessEqual && leftWhole && ParseSmallWhole(right, b)) {
    switch (code) {
      case CmpGreater: return a > b;
      case CmpLess: return a < b;
      case CmpGreaterEqual: return a >= b;
      default: return a <= b;
    }
  }
  if (leftNumber) left = NumberText(*leftNumber);
  if (NumberLike(left) && NumberLike(right) && left != right) {
    left = CanonicalNumber(left);
    right = CanonicalNumber(right);
  }

  switch (code) {
    case CmpEqual: return left == right;
    case CmpNotEqual: return left != right;
    case CmpGreater:
    case CmpLess:
    case CmpGreaterEqual:
    case CmpLessEqual:
      return OrderTest(left, right, code);
    case CmpRange: return RangeTest(left, first, second);
    case CmpAlternatives: return AlternativesTest(left, first, second);
    default: return PredicateTest(left, code, inner);
  }
}

}  // namespace

bool CompareValues(QString& left, QString& right, int comparison) {
  return CompareSides(left, nullptr, right, comparison);
}

int TakeSuffixCode(QString& text, int otherwise) {
  static const struct { const char16_t* word; int code; } suffixes[] = {
      {u"より上", CmpGreater}, {u"より下", CmpLess}, {u"以上", CmpGreaterEqual},
      {u"以下", CmpLessEqual}, {u"でない", CmpNotEqual},
  };
  for (const auto& s : suffixes) {
    QStringView word(s.word);
    if (text.endsWith(word)) {
      text = Trim(DropRight(text, word.size()));
      return s.code;
    }
  }
  return otherwise;
}

bool CompareWithSuffix(QString& left, QString& right) {
  int code = TakeSuffixCode(right, CmpEqual);
  return CompareValues(left, right, code);
}

// ------------------------------------------------------------ EvalSimpleCondition

namespace {

// The は/が form: "は、", は and a space, が and a space, or "が、", after the first
// character and outside brackets; of those that occur, the one that comes first
// in the text (so the は of または does not split 「Ａが　３　または　５」).
// Returns its 1-based position, 0 when none.
qsizetype FindTopicMark(const QString& condition) {
  static const char16_t* const marks[] = {u"は、", u"は ", u"は　", u"が ", u"が　", u"が、"};
  qsizetype best = 0;
  for (const char16_t* m : marks) {
    qsizetype p = InStrOutside(condition, QStringView(m), 1);
    if (p != 0 && (best == 0 || p < best)) best = p;
  }
  return best;
}

struct Operator {
  const char16_t* text;
  int code;
};
constexpr Operator kOperators[] = {
    {u"＞＝", CmpGreaterEqual}, {u"＜＝", CmpLessEqual}, {u"＜＞", CmpNotEqual}, {u"！＝", CmpNotEqual},
    {u"＞", CmpGreater},        {u"＜", CmpLess},        {u"＝", CmpEqual},      {u">=", CmpGreaterEqual},
    {u"<=", CmpLessEqual},      {u"<>", CmpNotEqual},    {u"!=", CmpNotEqual},   {u">", CmpGreater},
    {u"<", CmpLess},            {u"=", CmpEqual},
};

// How a condition text splits into its sides and comparison; it depends on the
// text alone, so it is worked out once per text and code.
struct ConditionSplit {
  bool grouped = false;  // the text holds ［…］ groups: each is a condition of its own
  QString condition;  // trimmed, suffix cut off
  QString left, right;
  int code = 0;
  bool decidable = false;
  // a right side that is a whole number below 1E15 as written (its value is its
  // own text), compared by value with a left side that comes out as one
  bool rightWhole = false;
  double rightNumber = 0;
  mutable ShapePtr leftShape;  // found at first use
};

ConditionSplit SplitCondition(QString condition, int comparison) {
  ConditionSplit split;
  condition = Trim(condition);
  int code = TakeSuffixCode(condition, comparison);
  split.condition = condition;
  qsizetype at = FindTopicMark(condition);
  qsizetype width = 2;
  if (at == 0) {
    if (code > CmpNotEqual) return split;
    for (const Operator& op : kOperators) {
      QStringView text(op.text);
      if ((at = InStrOutside(condition, text, 1)) != 0) {
        code = op.code;
        width = text.size();
        break;
      }
    }
    if (at == 0) return split;
  }
  split.left = condition.left(at - 1);
  split.right = condition.mid(at - 1 + width);
  split.code = code;
  split.decidable = true;
  split.rightWhole = code <= CmpLessEqual && ParseSmallWhole(split.right, split.rightNumber);
  return split;
}

using SplitPtr = Shared<const ConditionSplit>;

bool NextGroup(const QString& text, qsizetype& from, QString& group);

// One cache per comparison code the callers pass (nearly always 0).
SplitPtr SplitOf(const QString& condition, int comparison) {
  using SplitCache = QHash<QString, SplitPtr>;
  struct Cache {
    QHash<int, SplitCache> byCode;
    TextMemo<SplitPtr> memo;  // comparison 0, by far the most common
  };
  auto& all = KIV_TEXT_CACHE(Cache);
  if (comparison == 0)
    if (const SplitPtr* hit = all.memo.Find(condition)) return *hit;
  SplitCache& cache = all.byCode[comparison];
  auto it = cache.constFind(condition);
  if (it == cache.constEnd()) {
    if (cache.size() > 50000) cache.clear();  // bounded
    auto made = MakeShared<ConditionSplit>(SplitCondition(condition, comparison));
    qsizetype from = 0;
    QString group;
    made->grouped = NextGroup(condition, from, group) && !group.isEmpty();
    it = cache.insert(condition, made);
  }
  if (comparison == 0) all.memo.Put(condition, *it);
  return *it;
}

// The caller holds the split: evaluation may run programs. Inlined into the
// callers that every condition passes.
[[gnu::always_inline]] inline bool DecideSimple(const ConditionSplit& split) {
  if (!split.decidable) {
    RaiseError(3, IconExclamation);
    return false;
  }
  double number = 0;
  bool isNumber = false;
  if (!split.leftShape) split.leftShape = ShapeOfText(split.left);
  QString left = EvalNumberWithShape(split.left, split.leftShape, number, isNumber);
  if (isNumber && split.rightWhole && IsExactWhole(number)) {
    // both sides are their own canonical forms: the values decide
    const double b = split.rightNumber;
    switch (split.code) {
      case CmpEqual: return number == b;
      case CmpNotEqual: return number != b;
      case CmpGreater: return number > b;
      case CmpLess: return number < b;
      case CmpGreaterEqual: return number >= b;
      default: return number <= b;
    }
  }
  QString right = split.right;
  return CompareSides(left, isNumber ? &number : nullptr, right, split.code);
}

}  // namespace

namespace {

// EvalSimpleCondition of a condition whose split is at hand; `condition` (when
// given) is left as the split reads it.
bool EvalSplitCondition(QString* condition, const SplitPtr& split) {
  if (condition && !IsSameText(*condition, split->condition)) *condition = split->condition;
  bool result = false;
  if (!SkipFailure([&] { result = DecideSimple(*split); })) {
    RaiseError(3, IconExclamation);
    return false;
  }
  return result;
}

}  // namespace

bool EvalSimpleCondition(QString& condition, int comparison) {
  SplitPtr split;
  if (!SkipFailure([&] { split = SplitOf(condition, comparison); })) {
    RaiseError(3, IconExclamation);
    return false;
  }
  return EvalSplitCondition(&condition, split);
}

// ------------------------------------------------------------ EvalConditionGroups

namespace {

// The next ［…］ group at or after `from` (0-based), marks inside 「」（）() passed
// over as BetweenOutside does; false when there is none.
bool NextGroup(const QString& text, qsizetype& from, QString& group) {
  auto find = [&](QChar mark, qsizetype start) -> qsizetype {
    for (qsizetype p = text.indexOf(mark, start); p >= 0; p = text.indexOf(mark, p + 1))
      if (!IsInsideBrackets(text, p + 1, BetweenOpeners, BetweenClosers)) return p;
    return -1;
  };
  qsizetype open = find(QChar(0xFF3B), from);
  if (open < 0) return false;
  qsizetype close = find(QChar(0xFF3D), open + 1);
  if (close < 0) return false;
  group = text.mid(open + 1, close - open - 1);
  from = close + 1;
  return true;
}

}  // namespace

bool EvalConditionKept(const QString& condition, int any, Shared<const void>& split) {
  if (!split) [[unlikely]]
    split = SplitOf(condition, 0);
  const ConditionSplit& kept = *static_cast<const ConditionSplit*>(split.get());
  if (!kept.grouped) {
    bool result = false;
    if (!SkipFailure([&] { result = DecideSimple(kept); })) {
      RaiseError(3, IconExclamation);
      return false;
    }
    return result;
  }
  QString text = condition;
  return EvalConditionGroups(text, 0, any);
}

bool EvalConditionGroups(QString& condition, int comparison, int any) {
  if (const SplitPtr split = SplitOf(condition, comparison); !split->grouped)
    return EvalSplitCondition(&condition, split);
  qsizetype from = 0;
  QString group;
  if (!NextGroup(condition, from, group) || group.isEmpty()) return EvalSimpleCondition(condition, comparison);
  bool anyTrue = false;
  do {
    bool result = EvalSimpleCondition(group, comparison);
    if (any == 1) anyTrue = anyTrue || result;
    else if (!result) return false;
  } while (NextGroup(condition, from, group));
  return any == 1 ? anyTrue : true;
}

}  // namespace kiv
