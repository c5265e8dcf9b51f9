// EvalValue: the value of one argument text. The shape of a text (which step
// of the evaluation applies, where its parts are) depends on the text alone, so
// it is worked out once per distinct text and found again in a bounded cache; what
// depends on the run (variables, procedures) is looked up every time.
#include "engine/eval.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/arith.h"
#include "engine/caches.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/procedures.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

enum class Shape : quint8 { Number, Empty, Join, Literal, LiteralWithInsertion, Arithmetic, Call, Word, Broken };

struct ShapeInfo {
  Shape shape = Shape::Word;
  QString trimmed;   // the text after steps 1-2 and 5 (number: as returned)
  QString left, right;  // join: the first part and the rest; call: name and arguments
  QStringList parts;    // join: every part, as the rest after each ＆ splits again
  QString key;       // NameKey of the word or call name
  QString textKey;   // NameKey of the text as given (a name a variable may have)
  const xxCmdData* function = nullptr;  // the built-in function of that name
  QString word;      // else the value of an on/off or dialog-result word
  mutable PostfixPtr postfix;  // arithmetic: its postfix form, made at first use
  mutable Shared<void> callSite;  // a call of a procedure: how its arguments bind
  mutable Shared<const ShapeInfo> inner;  // （…）: the shape of what the brackets hold
  mutable VarCache var;                    // where the word or call name was found as a variable
  mutable const xxCmdData* procedure = nullptr;  // the procedure of the name, while
  mutable unsigned procedureStamp = ~0u;          // the procedure table is unchanged
  // join: the shapes of its first part, of the rest and of every part, found at first use
  mutable Shared<const ShapeInfo> leftShape, rightShape;
  mutable std::vector<Shared<const ShapeInfo>> partShapes;
  // call: the shape of its argument as the one-part index of a list cell, or
  // null, found at first use
  mutable Shared<const ShapeInfo> cellIndex;
  mutable bool cellIndexFound = false;
  bool plainArguments = false;  // call: its arguments hold no operator and no ＆
  // call: its name can name nothing but a procedure (no function, word, entry
  // nor write-back mark) while no variable has it
  bool callsProcedure = false;
  // （…） around arithmetic, at any depth: the arithmetic's shape and text, held
  // through `inner`, found at first use
  mutable const ShapeInfo* bareArithmetic = nullptr;
  mutable const QString* bareText = nullptr;
  bool nameMayBeEntry = false;  // word or call name holding の: 「ＡのＢ」 may name an entry
};

namespace {

bool IsOperatorChar(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0x100 && u < 0xFF05) return false;  // kana and kanji, the common case, at one test
  switch (u) {
    case u'+': case u'-': case u'*': case u'/': case u'^': case u'%': case u'\\':
    case u'＋': case u'－': case u'＊': case u'×': case u'／': case u'÷': case u'＾': case u'％': case u'￥':
      return true;
    default:
      return false;
  }
}

// The parts of a join, as evaluating the rest after each ＆ as a text of its own
// would split it: a bracket kind protects a ＆ only when the kind occurs in the
// rest and balances there, so each rest is judged by the counts from its start
// on. One pass finds every part. False when no ＆ stands outside brackets.
bool SplitJoin(const QString& t, ShapeInfo& info) {
  // the kinds: 0 （）, 1 (), 2 「」; a mark is kind * 2 + 1 for an opener, + 2 for a
  // closer. Each opener's code is even and its closer's the next one.
  auto markOf = [](char16_t u) -> int {
    const char16_t pair = u | 1;
    if (pair != u'）' && pair != u')' && pair != u'」') return 0;
    const int kind = pair == u'）' ? 0 : pair == u')' ? 1 : 2;
    return kind * 2 + ((u & 1) ? 2 : 1);
  };
  constexpr int kKinds = 3;
  const qsizetype n = t.size();
  const char16_t* s = reinterpret_cast<const char16_t*>(t.constData());
  qsizetype total[kKinds] = {}, lastOpen[kKinds] = {-1, -1, -1};
  for (qsizetype i = 0; i < n; ++i) {
    const int m = markOf(s[i]);
    if (m == 0) continue;
    const int k = (m - 1) / 2;
    if (m & 1) ++total[k], lastOpen[k] = i;
    else --total[k];
  }
  qsizetype depth[kKinds] = {}, base[kKinds] = {};
  bool protects[kKinds];
  qsizetype start = 0;  // where the present rest begins
  auto judgeRest = [&] {
    for (int k = 0; k < kKinds; ++k) protects[k] = lastOpen[k] >= start && total[k] == base[k];
  };
  judgeRest();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (c != u'＆') {
      if (const int m = markOf(c)) depth[(m - 1) / 2] += (m & 1) ? 1 : -1;
      continue;
    }
    bool inside = false;
    for (int k = 0; k < kKinds; ++k) inside = inside || (protects[k] && depth[k] != base[k]);
    if (inside) continue;
    if (info.parts.isEmpty()) info.right = SharedMid(t, i + 1, n - i - 1);
    // a rest is trimmed before it is split
    info.parts.append(TrimStart(SharedMid(t, start, i - start)));
    start = i + 1;
    for (int k = 0; k < kKinds; ++k) base[k] = depth[k];
    judgeRest();
  }
  if (info.parts.isEmpty()) return false;
  info.parts.append(SharedMid(t, start, n - start));
  info.left = info.parts.front();
  return true;
}

// An operator outside 「」 and （）, the last character not counted. `any` tells
// whether there is one at all, inside brackets or not.
bool HasOperator(const QString& t, bool& any) {
  std::optional<BracketScan> scan;
  any = false;
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    if (!IsOperatorChar(t[i])) continue;
    any = true;
    if (!scan) scan.emplace(t, u"「（", u"」）");
    if (!scan->InsideAt(i + 1)) return true;
  }
  return false;
}

// Steps 1-8 of the evaluation that depend on the text only. A text known to
// hold no operator and no ＆ (the arguments of a call that held none) is not
// searched for them again.
ShapeInfo ClassifyText(const QString& text, bool plain = false) {
  ShapeInfo info;
  if (IsNumeric(text, true)) {
    QString t = text;
    if ((t.startsWith(u'(') && t.endsWith(u')')) || (t.startsWith(u'（') && t.endsWith(u'）')))
      t = t.mid(1, t.size() - 2);
    info.shape = Shape::Number;
    info.trimmed = t;
    return info;
  }
  QString t = Trim(text);
  info.trimmed = t;
  if (t.isEmpty()) {
    info.shape = Shape::Empty;
    return info;
  }
  // a join: a ＆ that lies outside brackets and quotes
  const bool join = !plain && t.contains(u'＆');
  if (join && SplitJoin(t, info)) {
    info.shape = Shape::Join;
    return info;
  }
  // const reads only: t shares the given text's buffer, and a write access would copy it
  if (t.size() >= 2 && t.startsWith(u'「') && t.endsWith(u'」')) {
    info.shape = t.contains(u'［') ? Shape::LiteralWithInsertion : Shape::Literal;
    if (info.shape == Shape::Literal) info.left = SharedMid(t, 1, t.size() - 2);
    return info;
  }
  if (t.size() >= 2 && t.startsWith(u'［') && t.endsWith(u'］') && t.indexOf(u'［') == 0) {
    t = t.mid(1, t.size() - 2);
    info.trimmed = t;
  }
  bool anyOperator = false;
  if (!plain && HasOperator(t, anyOperator)) {
    info.shape = Shape::Arithmetic;
    return info;
  }
  if (t.endsWith(u'）') || t.endsWith(u')')) {
    int open = int(t.indexOf(u'（'));
    if (open < 0) open = int(t.indexOf(u'('));
    if (open < 0) {
      info.shape = Shape::Broken;
      return info;
    }
    info.shape = Shape::Call;
    info.plainArguments = !join && !anyOperator;
    if (open == 0) {
      info.left.clear();
      info.right = SharedMid(t, 1, t.size() - 2);
    } else {
      info.left = t.left(open);
      info.right = SharedMid(t, open + 1, t.size() - open - 2);
      info.key = SharedNameKey(info.left);
      info.nameMayBeEntry = info.left.contains(u'の');
    }
    return info;
  }
  info.shape = Shape::Word;
  info.key = SharedNameKey(t);
  info.nameMayBeEntry = t.contains(u'の');
  return info;
}

// The function table and the word table never change after start-up: the
// name's entry is looked up once with its shape.
void AttachFunction(ShapeInfo& info) {
  if (info.shape != Shape::Word && info.shape != Shape::Call) return;
  const QString& name = info.shape == Shape::Word ? info.trimmed : info.left;
  if (name.isEmpty()) return;
  info.function = KIV().FunctionTable.Find(name);
  if (!info.function) info.word = GetResText(205, name);
  info.callsProcedure = info.shape == Shape::Call && !info.function && info.word.isEmpty() && !info.nameMayBeEntry &&
                        name.front() != u'!';
}

// Bounded in entries and in characters. A long text is classified at each use
// instead: kept, the nested parts of one long expression would each hold an
// entry of nearly its length. The arguments of the last long call without
// operators and ＆ are remembered, so the calls nested in them are not searched
// for those again.
struct ShapeCache {
  static constexpr qsizetype kLongText = 4096;
  QHash<QString, Shared<const ShapeInfo>> map;
  TextMemo<Shared<const ShapeInfo>> memo;
  qsizetype chars = 0;
  QString plainArguments;
  Shared<const ShapeInfo> GetShared(const QString& text) {
    if (auto* hit = memo.Find(text)) return *hit;
    if (text.size() >= kLongText) return MakeLong(text);
    Shared<const ShapeInfo> found = Lookup(text);
    memo.Put(text, found);
    return found;
  }
  Shared<const ShapeInfo> Lookup(const QString& text) {
    auto it = map.constFind(text);
    if (it != map.constEnd()) return *it;
    if (map.size() > 200000 || chars > (qsizetype(8) << 20)) {  // a program that builds texts endlessly
      map.clear();
      chars = 0;
    }
    chars += text.size();
    return *map.insert(text, Make(text));
  }
  Shared<const ShapeInfo> MakeLong(const QString& text) {
    ShapeInfo info = ClassifyText(text, IsSameText(text, plainArguments));
    AttachFunction(info);
    if (info.shape == Shape::Call && info.plainArguments) plainArguments = info.right;
    return MakeShared<const ShapeInfo>(std::move(info));
  }
  static Shared<const ShapeInfo> Make(const QString& text) {
    ShapeInfo info = ClassifyText(text);
    AttachFunction(info);
    info.textKey = NameKey(text);
    return MakeShared<const ShapeInfo>(std::move(info));
  }
};

ShapeCache& Shapes() { return KIV_TEXT_CACHE(ShapeCache); }

QString EvalInsertions(const QString& literal) {
  QString w = literal;
  int qlen = 0;
  int p = int(w.indexOf(u'［'));
  while (p >= 0) {
    p = int(w.indexOf(u'［', p + qlen));
    if (p < 0) break;
    int r = int(w.indexOf(u'］', p + 1));
    if (r < 0) break;
    QString e = w.mid(p + 1, r - p - 1);
    QString q = EvalValue(e);
    // a name that evaluates to itself names nothing: the insertion disappears;
    // a number stays
    if (q == e && !IsNumeric(e, true)) q.clear();
    w = w.left(p) + q + w.mid(r + 1);
    qlen = int(q.size());
  }
  return w.mid(1, w.size() - 2);
}

// The object setting 「ＡのＢ」 names, if it is one. Kept out of EvalName's
// frame, which every call of a procedure in an expression passes.
[[gnu::noinline]] QString ObjectSettingNamed(const QString& name, const QString& args, bool& notASetting) {
  QString ref = name, a = args;
  return KIV().Hooks.Objects.GetSetting(ref, a, notASetting, false);
}

// The procedure a shape's name (its key) names, kept with the shape while the
// procedure table is unchanged.
inline const xxCmdData* ProcedureOf(const ShapeInfo& info, const KIVEngine& e) {
  const NameTable& table = e.ProcedureTable;
  if (info.procedureStamp != table.Version()) [[unlikely]] {
    info.procedure = table.FindKey(info.key);
    info.procedureStamp = table.Version();
  }
  return info.procedure;
}

// Steps 9-12: a built-in function, an object setting, a user function, or nothing.
// A caller that takes a number passes `number`: a procedure's result held as
// a number comes back there, its text not written.
QString EvalName(const QString& whole, const QString& name, const QString& args, const ShapeInfo& info,
                 double* number = nullptr, bool* isNumber = nullptr) {
  ++EvalEffects;
  KIVEngine& e = KIV();
  if (info.function) return CallFunctionEntry(*info.function, args);
  if (!info.word.isEmpty()) return info.word;
  // a name without 「の」 names no object setting: nothing to ask
  if (info.nameMayBeEntry) {
    bool notASetting = true;
    QString v = ObjectSettingNamed(name, args, notASetting);
    if (!notASetting) return v;
  }
  // the shape's key serves unless the name carries the write-back mark
  const xxCmdData* procedure;
  if (!name.isEmpty() && name.front() == u'!') {
    procedure = FindProcedure(name);
  } else {
    procedure = ProcedureOf(info, e);
  }
  if (CallProcedureEntry(procedure, args, false, e.CurrentStatementRecord(), &info.callSite)) {
    if (number && e.ResultValue.NumberAlone(*number)) {
      *isNumber = true;
      return QString();
    }
    return e.ResultValue;
  }
  if (!whole.isEmpty() && !args.isEmpty())
    RaiseError(6, IconInformation, whole, whole);
  else if (e.ErrorMode == 4)
    RaiseErrorText(QStringLiteral("%1は、変数ですが何も保存されていません"), 0, IconQuestion, whole);
  return whole;
}

QString EvalShapedAs(QString& text, const ShapeInfo& info);

// A word that names no variable nor entry: a constant, a function, a setting or a procedure.
QString UnboundWord(const ShapeInfo& info) {
  KIVEngine& e = KIV();
  if (e.ConstantTable)
    if (xxCmdData* c = e.ConstantTable->FindKey(info.key)) return c->Text();
  return EvalName(info.trimmed, info.trimmed, QString(), info);
}

// GetVariableByKey for the name of a word or call shape: with no variable of
// that name and no の in it, nothing is found, at once.
QString ReadNamed(const ShapeInfo& info, const QString& name, const QString& index, bool& notFound) {
  if (!info.nameMayBeEntry && !FindVariableCached(info.key, info.var)) {
    notFound = true;
    return QString();
  }
  return GetVariableByKey(info.key, name, notFound, index, &info.var);
}

// The text an evaluation leaves: mostly the very text it was given again.
inline void AssignText(QString& text, const QString& to) {
  if (!IsSameText(text, to)) text = to;
}

// The shapes of a join's parts, found at first use.
void FindPartShapes(const ShapeInfo& info) {
  if (info.partShapes.size() == size_t(info.parts.size())) return;
  std::vector<ShapePtr> shapes;
  shapes.reserve(size_t(info.parts.size()));
  for (const QString& part : info.parts) shapes.push_back(Shapes().GetShared(part));
  info.partShapes = std::move(shapes);
}

// An arithmetic part of a join as the characters of its number (NumberText's),
// no text made; -1 when its evaluation fails (the part's text trimmed is then
// its value, as EvalWithShape gives it).
qsizetype ArithmeticChars(const ShapeInfo& info, char16_t* out) {
  try {
    NestGuard guard;
    if (IsKeptForm(info.postfix)) {
      const PostfixPtr held = info.postfix;  // no text copied: a share that counts without a lock
      return NumberChars(EvalPostfix(*held), out);
    }
    QString t = info.trimmed;
    return NumberChars(EvalArithmeticKept(t, info.postfix), out);
  } catch (const std::exception&) {
    return -1;
  }
}

// The parts of a join from one on, evaluated in order (a later part may read
// what an earlier one changed), kept until they are written out. A literal
// part is read where its shape keeps it and a variable holding a number alone
// gives its digits: only a part evaluated holds a text of its own.
class JoinPieces {
 public:
  JoinPieces(const ShapeInfo& info, qsizetype from) : count_(info.parts.size() - from) {
    FindPartShapes(info);
    if (count_ > kFew) many_.reset(new Piece[size_t(count_)]);
    Piece* const pieces = many_ ? many_.get() : few_;
    double alone = 0;
    for (qsizetype i = 0; i < count_; ++i) {
      const ShapePtr& shape = info.partShapes[size_t(from + i)];
      Piece& piece = pieces[i];
      piece.text = nullptr;
      piece.digits = -1;
      if (shape->shape == Shape::Literal) {
        piece.text = &shape->left;
        total_ += shape->left.size();
      } else if (const xxCmdData* var = WordVariable(shape); var && var->Value.NumberAlone(alone)) {
        piece.digits = NumberChars(alone, piece.number);
        total_ += piece.digits;
      } else if (shape->shape == Shape::Arithmetic && (piece.digits = ArithmeticChars(*shape, piece.number)) >= 0) {
        total_ += piece.digits;
      } else if (shape->shape == Shape::Arithmetic) {
        piece.at = evaluated_.size();
        evaluated_.append(Trim(info.parts[from + i]));
        total_ += evaluated_.back().size();
      } else {
        QString p = info.parts[from + i];
        piece.at = evaluated_.size();
        evaluated_.append(EvalWithShape(p, shape));
        total_ += evaluated_.back().size();
      }
    }
  }
  qsizetype Total() const { return total_; }
  // Writes the pieces at d (Total() characters of room).
  void WriteTo(QChar* d) const {
    const Piece* const pieces = many_ ? many_.get() : few_;
    for (qsizetype i = 0; i < count_; ++i) {
      const Piece& piece = pieces[i];
      if (piece.digits < 0) {
        const QString& text = piece.text ? *piece.text : evaluated_[piece.at];
        if (text.size() > 16) {
          d = std::copy(text.cbegin(), text.cend(), d);
          continue;
        }
        for (QChar c : text) *d++ = c;  // a short part: no call of memmove
        continue;
      }
      for (qsizetype k = 0; k < piece.digits; ++k) *d++ = QChar(piece.number[k]);
    }
  }

 private:
  struct Piece {
    const QString* text;  // or null: the text is evaluated_[at]
    qsizetype at;
    qsizetype digits;  // a number: the count of its characters in `number`, else -1
    char16_t number[kNumberChars];
  };
  static constexpr qsizetype kFew = 8;
  qsizetype count_;
  qsizetype total_ = 0;
  Piece few_[kFew];
  std::unique_ptr<Piece[]> many_;
  QVarLengthArray<QString, 4> evaluated_;
};

// The buffer short joins are written in. A join's value is mostly read once
// and dropped (a key, a text to show): while no one holds the last one, the
// next join writes over it instead of allocating a text of its own.
struct JoinBuffer {
  static constexpr qsizetype kLongest = 1024;  // a longer join gets a text of its own
  QString text;
};

// Kept out of the evaluation's frame, which deep recursion repeats.
[[gnu::noinline]] QString JoinValue(const ShapeInfo& info) {
  const JoinPieces pieces(info, 0);
  const qsizetype total = pieces.Total();
  QString& buffer = KIV_TEXT_CACHE(JoinBuffer).text;
  QString own;
  QString& value = total <= JoinBuffer::kLongest ? buffer : own;
  if (!value.isDetached()) value = QString();  // its holder keeps the last join
  value.resize(total);
  pieces.WriteTo(value.data());
  return value;
}

QString EvalShaped(QString& text) {
  Shared<const ShapeInfo> shape = Shapes().GetShared(text);  // held: the cache may change meanwhile
  return EvalShapedAs(text, *shape);
}

QString EvalShapedAs(QString& text, const ShapeInfo& info) {
  switch (info.shape) {
    case Shape::Number:
      AssignText(text, info.trimmed);
      return text;
    case Shape::Empty:
      text.clear();
      return QString();
    case Shape::Join: {
      AssignText(text, info.trimmed);
      return JoinValue(info);
    }
    case Shape::Literal:
      AssignText(text, info.trimmed);
      return info.left;
    case Shape::LiteralWithInsertion: {
      QString lit = info.trimmed;
      text = lit;
      return EvalInsertions(lit);
    }
    case Shape::Arithmetic: {
      QString t = info.trimmed;
      double v = EvalArithmeticKept(t, info.postfix);
      text = t;
      return NumberText(v);
    }
    case Shape::Call: {
      const ShapeInfo& copy = info;
      AssignText(text, copy.trimmed);
      if (copy.left.isEmpty()) return EvalValue(copy.right);
      bool notFound = false;
      QString v = ReadNamed(copy, copy.left, copy.right, notFound);
      if (!notFound) return v;
      return EvalName(copy.trimmed, copy.left, copy.right, copy);
    }
    case Shape::Word: {
      const ShapeInfo& copy = info;
      AssignText(text, copy.trimmed);
      bool notFound = false;
      QString v = ReadNamed(copy, copy.trimmed, QString(), notFound);
      if (!notFound) return v;
      return UnboundWord(copy);
    }
    case Shape::Broken:
      Fail(QStringLiteral("closing bracket without an opening one"));
  }
  return text;
}

}  // namespace

namespace {

// A value that comes out as a number (arithmetic, a variable or procedure
// result held as a number) keeps it, its text not written: NumberText(number)
// is what EvalShapedAs gives. Any other shape evaluates as usual.
// `text` null: the caller keeps no rewritten text, and none is written.
QString EvalShapedNumber(QString* text, const ShapeInfo& info, double& number, bool& isNumber) {
  switch (info.shape) {
    case Shape::Arithmetic: {
      if (!info.postfix) info.postfix = PostfixOf(info.trimmed);
      const PostfixPtr held = info.postfix;
      number = EvalPostfix(*held);
      isNumber = true;
      return QString();
    }
    case Shape::Call: {
      if (text) AssignText(*text, info.trimmed);
      if (info.left.isEmpty()) {
        // （…） gives its value as text: a number passes as that text reads back
        if (!info.inner) info.inner = Shapes().GetShared(info.right);
        QString v = EvalNumberWithShape(info.right, info.inner, number, isNumber);
        if (isNumber && !IsExactWhole(number) && !NumberThroughText(number, number)) {
          isNumber = false;
          return NumberText(number);
        }
        return v;
      }
      bool notFound = false;
      QString v = ReadNamed(info, info.left, info.right, notFound);
      if (!notFound) return v;
      return EvalName(info.trimmed, info.left, info.right, info, &number, &isNumber);
    }
    case Shape::Word:
      if (const xxCmdData* var = FindVariableCached(info.key, info.var)) {
        if (text) AssignText(*text, info.trimmed);
        // a number held alone passes as one while its text reads back the same
        if (var->Value.WholeAlone(number)) {
          isNumber = true;
          return QString();
        }
        return var->Text();
      }
      break;
    default:
      break;
  }
  if (text) return EvalShapedAs(*text, info);
  QString scratch;
  return EvalShapedAs(scratch, info);
}

// What a failed evaluation of a text the caller keeps unchanged gives: the
// trimmed text it had come to (a shape that rewrites its text does so first).
QString FailedText(const QString& text, const ShapeInfo* info) {
  if (!info || info->shape == Shape::Arithmetic || info->shape == Shape::Broken) return Trim(text);
  return Trim(info->trimmed);
}

[[gnu::noinline]] void FindRecordShape(AssignmentForm& f, const QString& wo) {
  f.ValueShape = Shapes().GetShared(wo);
  f.ValueShapeOf = wo;
}

// The shape of an assignment's WoArg, kept in its forms while WoArg is that text.
inline const ShapeInfo& RecordShape(AssignmentForm& f, const QString& wo) {
  if (!f.ValueShape || !IsSameText(f.ValueShapeOf, wo)) [[unlikely]]
    FindRecordShape(f, wo);
  return *static_cast<const ShapeInfo*>(f.ValueShape.get());
}

}  // namespace

QString EvalValueNumber(QString& text, double& number, bool& isNumber) {
  isNumber = false;
  try {
    NestGuard guard;
    Shared<const ShapeInfo> shape = Shapes().GetShared(text);  // held: the cache may change
    return EvalShapedNumber(&text, *shape, number, isNumber);
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

namespace {

// An arithmetic right side from its postfix form, made once and held while it
// runs: the calls it makes may replace the shape the forms keep.
[[gnu::always_inline]] inline double EvalHeldPostfix(const ShapeInfo& info) {
  if (!info.postfix) info.postfix = PostfixOf(info.trimmed);
  const PostfixPtr held = info.postfix;
  return EvalPostfix(*held);
}

}  // namespace

QString EvalAssignedValue(StatementRecord& rec, double& number, bool& isNumber) {
  isNumber = false;
  QString& text = rec.WoArg;
  try {
    NestGuard guard;
    AssignmentForm& f = rec.Forms().Assignment();
    const ShapeInfo& info = RecordShape(f, text);
    if (info.shape == Shape::Arithmetic) {
      number = EvalHeldPostfix(info);
      isNumber = true;
      return QString();
    }
    // a word naming a variable that holds a whole number alone, its text as
    // the shape has it: the number, as EvalShapedNumber gives it
    if (info.shape == Shape::Word && IsSameText(text, info.trimmed))
      if (const xxCmdData* var = FindVariableCached(info.key, info.var); var && var->Value.WholeAlone(number)) {
        isNumber = true;
        return QString();
      }
    const Shared<const void> heldShape = f.ValueShape;
    QString v = EvalShapedNumber(&text, info, number, isNumber);
    // the text may have been rewritten into an equivalent form: the shape stays
    // good only for the same text
    if (!IsSameText(text, f.ValueShapeOf)) {
      if (text == f.ValueShapeOf)
        f.ValueShapeOf = text;
      else
        f.ValueShape.reset();
    }
    return v;
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

namespace {

// 「ＡはＡ＆…」 with pieces that may run anything: they are evaluated first,
// the text they join to held, and appended to Ａ in place while Ａ still holds
// that text. A piece that changed Ａ (a call that writes it) leaves the join of
// the text read first and the pieces, stored as any assignment stores it.
void AppendPieces(const QString& verb, AssignmentForm& f, const ShapeInfo& info, xxCmdData* var) {
  QString head = var->Text();  // held: the join begins with this text
  const JoinPieces pieces(info, 1);
  xxCmdData* now = FindVariableCached(f.VerbKey, f.Target);
  if (now && IsSameText(now->Text(), head)) [[likely]] {
    head = QString();  // no second holder: the text grows where it is
    pieces.WriteTo(now->Value.Extend(pieces.Total()));
    return;
  }
  QString joined(head.size() + pieces.Total(), Qt::Uninitialized);
  std::copy(head.cbegin(), head.cend(), joined.data());
  pieces.WriteTo(joined.data() + head.size());
  if (now)
    now->Value.SetText(joined);
  else
    SetPlainVariable(f.VerbKey, verb, joined);
}

// 「ＡはＡ＆…」: appends to Ａ in place; false when the statement is no such
// assignment (or Ａ no variable yet).
bool AppendInPlace(const QString& verb, AssignmentForm& f, const ShapeInfo& info) {
  if (!info.leftShape) info.leftShape = Shapes().GetShared(info.left);
  const ShapeInfo& left = *info.leftShape;
  if (left.shape != Shape::Word) return false;
  if (!IsSameText(left.key, f.VerbKey)) {
    if (!TextEquals(left.key, f.VerbKey)) return false;
    f.VerbKey = left.key;  // the same key, now found at once the next time
  }
  if (!info.rightShape) info.rightShape = Shapes().GetShared(info.right);
  const ShapeInfo& right = *info.rightShape;
  xxCmdData* var = FindVariableCached(f.VerbKey, f.Target);
  if (!var) return false;
  if (right.shape == Shape::Word)
    if (const xxCmdData* v = FindVariableCached(right.key, right.var)) {
      const QString piece = v->Text();  // held: it may be the text appended to
      var->Value.Append(piece);
      return true;
    }
  if (right.shape == Shape::Literal || right.shape == Shape::Number) {
    var->Value.Append(right.shape == Shape::Literal ? right.left : right.trimmed);  // nothing to evaluate
    return true;
  }
  AppendPieces(verb, f, info, var);
  return true;
}

bool AssignCounterCell(AssignmentForm& f, const ShapeInfo& info);

}  // namespace

void RunAssignment(StatementRecord& rec) {
  AssignmentForm& f = rec.Forms().Assignment();
  if (!f.VerbKey.isEmpty()) {
    const ShapeInfo& info = RecordShape(f, rec.WoArg);
    if (info.shape == Shape::Arithmetic) {
      double number;
      try {
        number = EvalHeldPostfix(info);
      } catch (const std::exception&) {
        SetPlainVariable(f.VerbKey, rec.Verb, Trim(rec.WoArg));
        return;
      }
      if (xxCmdData* var = FindVariableCached(f.VerbKey, f.Target))
        var->Value.SetNumber(number);
      else
        SetPlainNumber(f.VerbKey, rec.Verb, number, &f.Target);
      return;
    }
    if (info.shape == Shape::Join) {
      const Shared<const void> heldShape = f.ValueShape;
      if (AppendInPlace(rec.Verb, f, info)) return;
    }
    if (info.shape == Shape::Call && AssignCounterCell(f, info)) return;
  }
  double number = 0;
  bool isNumber = false;
  QString v = EvalAssignedValue(rec, number, isNumber);
  if (f.VerbKey.isEmpty())
    isNumber ? SetVariableNumber(rec.Verb, number) : SetVariable(rec.Verb, v);
  else if (isNumber)
    SetPlainNumber(f.VerbKey, rec.Verb, number, &f.Target);
  else if (xxCmdData* var = FindVariableCached(f.VerbKey, f.Target))
    var->Value.SetText(std::move(v));
  else
    SetPlainVariable(f.VerbKey, rec.Verb, v);
}

ShapePtr ShapeOfText(const QString& text) { return Shapes().GetShared(text); }

QString EvalWithShape(QString& text, const ShapePtr& shape) {
  try {
    NestGuard guard;
    const ShapePtr held = shape;  // the caller's copy may be replaced meanwhile
    return EvalShapedAs(text, *held);
  } catch (const std::exception&) {
    return Trim(text);
  }
}

namespace {

// A cell or entry of a variable as an arithmetic operand: read as a number
// where its text stores it. Kept out of the operand's frame, which deep
// recursion repeats.
[[gnu::noinline]] bool StoredNumber(const ShapeInfo& info, double& out) {
  bool numeric = false;
  GetVariableNumberByKey(info.key, info.left, info.right, info.var, numeric, out);
  return numeric;
}

// The shape of a call's argument where it is one word, the index a counter
// may name; found once per call shape.
inline const ShapeInfo* CellIndexOf(const ShapeInfo& info) {
  if (!info.cellIndexFound) [[unlikely]] {
    info.cellIndex = OneCellIndexShape(info.right);
    if (info.cellIndex && info.cellIndex->shape != Shape::Word) info.cellIndex.reset();  // names no counter
    info.cellIndexFound = true;
  }
  return info.cellIndex.get();
}

// 「ＡはＢ（Ｉ）」 where Ｉ holds a whole number alone and the cell no escape:
// the cell's characters written into Ａ at once, nothing evaluated, as the
// general way reads and stores them. False: the general way assigns it.
bool AssignCounterCell(AssignmentForm& f, const ShapeInfo& info) {
  if (info.left.isEmpty()) return false;
  const ShapeInfo* index = CellIndexOf(info);
  if (!index) return false;
  const xxCmdData* list = FindVariableCached(info.key, info.var);
  xxCmdData* target = list ? FindVariableCached(f.VerbKey, f.Target) : nullptr;
  QStringView cell;
  if (!target || target == list || !CounterCellView(*list, FindVariableCached(index->key, index->var), cell))
    return false;
  target->Value.SetChars(cell);
  return true;
}

// An entry 「ＡのＢ」 as an arithmetic operand, read as a number where it
// stores one, no text of it made; false, nothing evaluated, for any other word.
bool EntryOperand(const ShapeInfo& info, bool& numeric, double& out) {
  if (info.shape != Shape::Word || !info.nameMayBeEntry || FindVariableCached(info.key, info.var)) return false;
  switch (GetEntryNumber(info.trimmed, numeric, out)) {
    case EntryNumber::Read:
      return true;
    case EntryNumber::Absent:
      numeric = ParseNumeric(UnboundWord(info), out);
      return true;
    case EntryNumber::NoHead:
      break;
  }
  return false;
}

}  // namespace

bool EvalOperandNumber(const QString& text, const ShapePtr& shape, double& out) {
  const ShapePtr& held = shape;  // the caller keeps it unchanged
  bool entered = false;
  try {
    NestGuard guard;
    entered = true;
    bool isNumber = false;
    QString v;
    if (held->shape == Shape::Call && !held->left.isEmpty()) {
      // a cell that a counter names was tried before (OperandValueOf)
      if (FindVariableCachedAbsent(held->key, held->var)) return StoredNumber(*held, out);
      // no variable of that name, and no entry 「ＡのＢ」 to look for: a function or procedure
      if (!held->nameMayBeEntry)
        v = EvalName(held->trimmed, held->left, held->right, *held, &out, &isNumber);
      else
        v = EvalShapedNumber(nullptr, *held, out, isNumber);
    } else {
      if (bool numeric = false; EntryOperand(*held, numeric, out)) return numeric;
      v = EvalShapedNumber(nullptr, *held, out, isNumber);
    }
    // an operand is read from its text: a number passes as that text reads back
    if (isNumber) return IsExactWhole(out) || NumberThroughText(out, out);
    return ParseNumeric(v, out);
  } catch (const std::exception&) {
    return ParseNumeric(FailedText(text, entered ? held.get() : nullptr), out);
  }
}

namespace {

// EvalOperandNumber of a call of a procedure (callsProcedure, and no variable
// of its name): the call made at once, as EvalName makes it.
bool ProcedureOperandNumber(const QString& text, const ShapePtr& shape, double& out) {
  const ShapeInfo& info = *shape;  // held by the caller's postfix form
  bool entered = false;
  try {
    NestGuard guard;
    entered = true;
    KIVEngine& e = KIV();
    const xxCmdData* procedure = ProcedureOf(info, e);
    // no such procedure: the general evaluation gives the message
    if (!procedure) [[unlikely]]
      return EvalOperandNumber(text, shape, out);
    ++EvalEffects;
    CallProcedureEntry(procedure, info.right, false, e.CurrentStatementRecord(), &info.callSite);
    // an operand is read from its text: a number passes as that text reads back
    if (e.ResultValue.NumberAlone(out)) return IsExactWhole(out) || NumberThroughText(out, out);
    return ParseNumeric(e.ResultValue.Text(), out);
  } catch (const std::exception&) {
    return ParseNumeric(FailedText(text, entered ? &info : nullptr), out);
  }
}

}  // namespace

double OperandValueOf(const QString& text, ShapePtr& shape) {
  if (!shape) [[unlikely]]
    shape = Shapes().GetShared(text);
  const ShapeInfo& info = *shape;
  double d = 0;
  bool ok;
  if (info.shape == Shape::Call && !info.left.isEmpty()) {
    if (const xxCmdData* var = FindVariableCachedAbsent(info.key, info.var)) {
      // a cell that a counter names and that was written as a whole number is
      // read at once, nothing evaluated
      const ShapeInfo* index = CellIndexOf(info);
      ok = (index && CounterCellNumber(*var, FindVariableCached(index->key, index->var), d)) ||
           EvalOperandNumber(text, shape, d);
    } else {
      ok = info.callsProcedure ? ProcedureOperandNumber(text, shape, d) : EvalOperandNumber(text, shape, d);
    }
  } else {
    ok = EvalOperandNumber(text, shape, d);
  }
  return ok ? d : 0.0;
}

const xxCmdData* WordVariable(const ShapePtr& shape) {
  return shape->shape == Shape::Word ? FindVariableCached(shape->key, shape->var) : nullptr;
}

namespace {

// EvalNumberWithShape of an arithmetic shape. Its postfix form is held while it
// runs, and the shape is not read after that.
[[gnu::noinline]] QString EvalNumberArithmetic(const QString& text, const ShapeInfo& info, double& number,
                                               bool& isNumber) {
  try {
    NestGuard guard;
    number = EvalHeldPostfix(info);
    isNumber = true;
    return QString();
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

// EvalNumberWithShape of any shape but a word holding a whole number alone.
[[gnu::noinline]] QString EvalNumberEntered(const QString& text, const ShapePtr& shape, double& number,
                                            bool& isNumber) {
  const ShapePtr held = shape;
  // the text and shape being evaluated: a failure gives what it failed in
  const QString* failing = &text;
  const ShapeInfo* info = nullptr;
  try {
    NestGuard guard;
    info = held.get();
    // （…） gives its value as text: a number passes as that text reads back.
    // Nested brackets are taken off here, one after the other.
    bool bracketed = false;
    Shared<const ShapeInfo> inner;  // held: the shape's own may be replaced meanwhile
    while (info->shape == Shape::Call && info->left.isEmpty()) {
      if (!info->inner) info->inner = Shapes().GetShared(info->right);
      inner = info->inner;
      failing = &info->right;
      info = inner.get();
      bracketed = true;
    }
    QString v;
    if (info->shape == Shape::Arithmetic) {
      if (bracketed) {
        held->bareArithmetic = info;
        held->bareText = failing;
      }
      number = EvalHeldPostfix(*info);
      isNumber = true;
    } else {
      v = EvalShapedNumber(nullptr, *info, number, isNumber);
    }
    if (bracketed && isNumber && !IsExactWhole(number) && !NumberThroughText(number, number)) {
      isNumber = false;
      return NumberText(number);
    }
    return v;
  } catch (const std::exception&) {
    isNumber = false;
    return FailedText(*failing, info);
  }
}

}  // namespace

QString EvalNumberWithShape(const QString& text, const ShapePtr& shape, double& number, bool& isNumber) {
  isNumber = false;
  const ShapeInfo& info = *shape;
  if (info.shape == Shape::Word) {
    // a variable holding a whole number alone (a counter, a parameter) is read
    // without entering the evaluation, as EvalShapedNumber would read it
    if (const xxCmdData* var = FindVariableCached(info.key, info.var); var && var->Value.WholeAlone(number)) {
      isNumber = true;
      return QString();
    }
    return EvalNumberEntered(text, shape, number, isNumber);
  }
  // arithmetic, or （…） around arithmetic, whose postfix form was made: it is
  // evaluated at once. Its operands that evaluate further guard the nesting.
  const ShapeInfo* arithmetic = info.shape == Shape::Arithmetic ? &info : info.bareArithmetic;
  if (!arithmetic || !arithmetic->postfix) [[unlikely]] {
    if (info.shape == Shape::Arithmetic) return EvalNumberArithmetic(text, info, number, isNumber);
    return EvalNumberEntered(text, shape, number, isNumber);
  }
  const ShapePtr held = shape;  // its postfix form and texts stay while they are used
  const bool bracketed = arithmetic != &info;
  try {
    number = EvalPostfix(*arithmetic->postfix);
  } catch (const std::exception&) {
    return Trim(bracketed ? *info.bareText : text);
  }
  // （…） gives its value as text: a number passes as that text reads back
  if (bracketed && !IsExactWhole(number) && !NumberThroughText(number, number)) [[unlikely]]
    return NumberText(number);
  isNumber = true;
  return QString();
}

QString SharedNameKey(const QString& name) {
  auto& keys = KIV_TEXT_CACHE(QSet<QString>);
  QString key = NameKey(name);
  // a name is short; a long text that is no name is not kept
  if (key.size() > 64) return key;
  auto it = keys.constFind(key);
  if (it != keys.constEnd()) return *it;
  if (keys.size() > 50000) keys.clear();  // bounded: a key made anew only compares slower
  keys.insert(key);
  return key;
}

QString NameKeyOf(const QString& text) {
  if (text.size() >= ShapeCache::kLongText) return NameKey(text);
  return Shapes().GetShared(text)->textKey;
}

bool EvalValueParsed(QString& text, double& out) {
  try {
    const Shared<const ShapeInfo> shape = Shapes().GetShared(text);
    if (shape->shape == Shape::Number) {
      AssignText(text, shape->trimmed);
      return ParseNumeric(shape->trimmed, out);
    }
  } catch (const std::exception&) {
    // the evaluation below meets the same failure and gives its text
  }
  return ParseNumeric(EvalValue(text), out);
}

QString EvalValue(QString& text) {
  try {
    NestGuard guard;
    return EvalShaped(text);
  } catch (const std::exception&) {
    // a failing evaluation gives its text unchanged; the caller goes on
    return Trim(text);
  }
}

}  // namespace kiv
