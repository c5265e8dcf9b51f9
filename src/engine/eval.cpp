// EvalValue: the value of one argument text. The shape of a text (which step
// of the evaluation applies, where its parts are) depends on the text alone, so
// it is worked out once per distinct text and kept in a bounded cache; what
// depends on the run (variables, procedures) is looked up every time.
#include "engine/eval.h"

#include <QHash>
#include <memory>

#include "engine/arith.h"
#include "engine/caches.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/functions.h"
#include "engine/procedures.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "objects/settings.h"

namespace kiv {

enum class Shape : quint8 { Number, Empty, Join, Literal, LiteralWithInsertion, Arithmetic, Call, Word, Broken };

struct ShapeInfo {
  Shape shape = Shape::Word;
  QString trimmed;   // the text after steps 1-2 and 5 (number: as returned)
  QString left, right;  // join parts; call: name and arguments
  QString key;       // NameKey of the word or call name
  QString textKey;   // NameKey of the text as given (a name a variable may have)
  const xxCmdData* function = nullptr;  // the built-in function of that name
  QString word;      // else the value of an on/off or dialog-result word
  mutable PostfixPtr postfix;  // arithmetic: its postfix form, made at first use
  mutable Shared<void> callSite;  // a call of a procedure: how its arguments bind
  mutable VarCache var;                    // where the word or call name was found as a variable
  mutable const xxCmdData* procedure = nullptr;  // the procedure of the name, while
  mutable unsigned procedureStamp = ~0u;          // the procedure table is unchanged
};

namespace {

const QString kOperators = QStringLiteral("＋－＊×／÷＾％￥+-*/^%\\");

bool IsOperatorChar(QChar c) {
  ushort u = c.unicode();
  if (u < 0x80) return u == '+' || u == '-' || u == '*' || u == '/' || u == '^' || u == '%' || u == '\\';
  return kOperators.contains(c);
}

// Steps 1-8 of the evaluation that depend on the text only.
ShapeInfo ClassifyText(const QString& text) {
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
  // a join: the first ＆ that lies outside brackets and quotes
  for (int p = int(t.indexOf(u'＆')); p >= 0; p = int(t.indexOf(u'＆', p + 1))) {
    if (!IsInsideBrackets(t, p + 1, QStringLiteral("（(「"), QStringLiteral("）)」"))) {
      info.shape = Shape::Join;
      info.left = t.left(p);
      info.right = t.mid(p + 1);
      return info;
    }
  }
  if (t.size() >= 2 && t.front() == u'「' && t.back() == u'」') {
    info.shape = t.contains(u'［') ? Shape::LiteralWithInsertion : Shape::Literal;
    if (info.shape == Shape::Literal) info.left = t.mid(1, t.size() - 2);
    return info;
  }
  if (t.size() >= 2 && t.front() == u'［' && t.back() == u'］' && t.indexOf(u'［') == 0) {
    t = t.mid(1, t.size() - 2);
    info.trimmed = t;
  }
  for (int i = 0; i + 1 < t.size(); ++i) {
    if (IsOperatorChar(t[i]) && !IsInsideBrackets(t, i + 1, QStringLiteral("「（"), QStringLiteral("」）"))) {
      info.shape = Shape::Arithmetic;
      return info;
    }
  }
  if (!t.isEmpty() && (t.back() == u'）' || t.back() == u')')) {
    int open = int(t.indexOf(u'（'));
    if (open < 0) open = int(t.indexOf(u'('));
    if (open < 0) {
      info.shape = Shape::Broken;
      return info;
    }
    info.shape = Shape::Call;
    if (open == 0) {
      info.left.clear();
      info.right = t.mid(1, t.size() - 2);
    } else {
      info.left = t.left(open);
      info.right = t.mid(open + 1, t.size() - open - 2);
      info.key = NameKey(info.left);
    }
    return info;
  }
  info.shape = Shape::Word;
  info.key = NameKey(t);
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
}

struct ShapeCache {
  QHash<QString, Shared<const ShapeInfo>> map;
  TextMemo<Shared<const ShapeInfo>> memo;
  const Shared<const ShapeInfo>& GetShared(const QString& text) {
    if (auto* hit = memo.Find(text)) return *hit;
    const Shared<const ShapeInfo>& found = Lookup(text);
    memo.Put(text, found);
    return found;
  }
  const Shared<const ShapeInfo>& Lookup(const QString& text) {
    auto it = map.constFind(text);
    if (it != map.constEnd()) return *it;
    if (map.size() > 200000) map.clear();  // bounded: a program that builds texts endlessly
    ShapeInfo info = ClassifyText(text);
    AttachFunction(info);
    info.textKey = NameKey(text);
    return *map.insert(text, MakeShared<const ShapeInfo>(std::move(info)));
  }
  const ShapeInfo& Get(const QString& text) { return *GetShared(text); }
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

// Steps 9-12: a built-in function, an object setting, a user function, or nothing.
// A caller that takes a number passes `number`: a procedure's result held as
// a number comes back there, its text not written.
QString EvalName(const QString& whole, const QString& name, const QString& args, const ShapeInfo& info,
                 double* number = nullptr, bool* isNumber = nullptr) {
  KIVEngine& e = KIV();
  if (info.function) return CallFunctionEntry(*info.function, args);
  if (!info.word.isEmpty()) return info.word;
  QString v;
  bool notASetting = true;
  QString ref = name, a = args;
  v = GetObjSetting(ref, a, notASetting, false);
  if (!notASetting) return v;
  // the shape's key serves unless the name carries the write-back mark
  const xxCmdData* procedure;
  if (name.startsWith(u'!')) {
    procedure = FindProcedure(name);
  } else {
    if (info.procedureStamp != e.ProcedureTable.Version()) {
      info.procedure = e.ProcedureTable.FindKey(info.key);
      info.procedureStamp = e.ProcedureTable.Version();
    }
    procedure = info.procedure;
  }
  if (CallProcedureEntry(procedure, args, false, e.CurrentStatement, &info.callSite)) {
    if (number && e.ResultValue.NumberOf(*number)) {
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

// The text an evaluation leaves: mostly the very text it was given again.
inline void AssignText(QString& text, const QString& to) {
  if (!IsSameText(text, to)) text = to;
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
      QString l = info.left, r = info.right;
      AssignText(text, info.trimmed);
      QString value = EvalValue(l);  // the left side first: the right may change what it read
      return value + EvalValue(r);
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
      QString v = GetVariableByKey(copy.key, copy.left, notFound, copy.right, &copy.var);
      if (!notFound) return v;
      return EvalName(copy.trimmed, copy.left, copy.right, copy);
    }
    case Shape::Word: {
      const ShapeInfo& copy = info;
      AssignText(text, copy.trimmed);
      bool notFound = false;
      QString v = GetVariableByKey(copy.key, copy.trimmed, notFound, QString(), &copy.var);
      if (!notFound) return v;
      KIVEngine& e = KIV();
      if (e.ConstantTable)
        if (xxCmdData* c = e.ConstantTable->FindKey(copy.key)) return c->Value;
      return EvalName(copy.trimmed, copy.trimmed, QString(), copy);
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
QString EvalShapedNumber(QString& text, const ShapeInfo& info, double& number, bool& isNumber) {
  switch (info.shape) {
    case Shape::Arithmetic: {
      if (!info.postfix) info.postfix = PostfixOf(info.trimmed);
      const PostfixPtr held = info.postfix;
      number = EvalPostfix(*held);
      isNumber = true;
      return QString();
    }
    case Shape::Call: {
      AssignText(text, info.trimmed);
      if (info.left.isEmpty()) {
        QString inner = info.right;
        return EvalValueNumber(inner, number, isNumber);
      }
      bool notFound = false;
      QString v = GetVariableByKey(info.key, info.left, notFound, info.right, &info.var);
      if (!notFound) return v;
      return EvalName(info.trimmed, info.left, info.right, info, &number, &isNumber);
    }
    case Shape::Word:
      if (const xxCmdData* var = FindVariableCached(info.key, info.var)) {
        AssignText(text, info.trimmed);
        if (var->NumberOnly) {
          number = var->NumValue;
          isNumber = true;
          return QString();
        }
        return var->Text();
      }
      return EvalShapedAs(text, info);
    default:
      return EvalShapedAs(text, info);
  }
}

// The shape of a record's WoArg, kept in the record while WoArg is that text.
const ShapeInfo& RecordShape(StatementRecord& rec) {
  if (!rec.ValueShape || !IsSameText(rec.ValueShapeOf, rec.WoArg)) {
    rec.ValueShape = Shapes().GetShared(rec.WoArg);
    rec.ValueShapeOf = rec.WoArg;
  }
  return *static_cast<const ShapeInfo*>(rec.ValueShape.get());
}

}  // namespace

QString EvalValueNumber(QString& text, double& number, bool& isNumber) {
  isNumber = false;
  try {
    NestGuard guard;
    Shared<const ShapeInfo> shape = Shapes().GetShared(text);  // held: the cache may change
    return EvalShapedNumber(text, *shape, number, isNumber);
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

QString EvalAssignedValue(StatementRecord& rec, double& number, bool& isNumber) {
  isNumber = false;
  QString& text = rec.WoArg;
  try {
    NestGuard guard;
    const ShapeInfo& info = RecordShape(rec);
    if (info.shape == Shape::Arithmetic) {
      // the postfix form is held: the calls it makes may replace the record's shape
      if (!info.postfix) info.postfix = PostfixOf(info.trimmed);
      const PostfixPtr held = info.postfix;
      number = EvalPostfix(*held);
      isNumber = true;
      return QString();
    }
    const Shared<const void> heldShape = rec.ValueShape;
    QString v = EvalShapedNumber(text, info, number, isNumber);
    // the text may have been rewritten into an equivalent form: the shape stays
    // good only for the same text
    if (text == rec.ValueShapeOf)
      rec.ValueShapeOf = text;
    else
      rec.ValueShape.reset();
    return v;
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

bool TryAppendAssign(StatementRecord& rec) {
  if (rec.VerbKey.isEmpty()) return false;
  const ShapeInfo* info = &RecordShape(rec);
  if (info->shape != Shape::Join) return false;
  const Shared<const void> heldShape = rec.ValueShape;
  const ShapeInfo& left = Shapes().Get(info->left);
  if (left.shape != Shape::Word || left.key != rec.VerbKey) return false;
  // only a right side without side effects: a literal, a number or a variable
  const ShapeInfo& right = Shapes().Get(info->right);
  QString piece;
  if (right.shape == Shape::Literal) {
    piece = right.left;
  } else if (right.shape == Shape::Number) {
    piece = right.trimmed;
  } else if (right.shape == Shape::Word) {
    xxCmdData* v = FindVariableByKey(right.key);
    if (!v) return false;
    piece = v->Text();
  } else {
    return false;
  }
  xxCmdData* var = FindVariableByKey(rec.VerbKey);
  if (!var) return false;
  // ＡはＡ＆… appends in place: no second holder of the text is kept
  ReleaseValueText(*var);
  var->Value.append(piece);
  return true;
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

bool EvalOperandNumber(QString& text, const ShapePtr& shape, double& out) {
  try {
    NestGuard guard;
    const ShapePtr held = shape;
    bool isNumber = false;
    QString v = EvalShapedNumber(text, *held, out, isNumber);
    return isNumber || ParseNumeric(v, out);
  } catch (const std::exception&) {
    return ParseNumeric(Trim(text), out);
  }
}

QString EvalNumberWithShape(QString& text, const ShapePtr& shape, double& number, bool& isNumber) {
  isNumber = false;
  try {
    NestGuard guard;
    const ShapePtr held = shape;
    return EvalShapedNumber(text, *held, number, isNumber);
  } catch (const std::exception&) {
    isNumber = false;
    return Trim(text);
  }
}

QString NameKeyOf(const QString& text) { return Shapes().Get(text).textKey; }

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
