// Control flow: もし (one-line and block forms), 繰り返, 抜ける, 飛べ and 分岐.
// The program stays a list of lines; these commands walk the lines of the
// current module themselves and move the runner through ProgramCounter and
// JumpFlag.
#include <QHash>
#include <cmath>

#include "engine/argsplit.h"
#include "engine/caches.h"
#include "engine/commands.h"
#include "engine/conditions.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/keptcommand.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

namespace {

const QString kNara = QStringLiteral("なら");
const QString kDenaiNara = QStringLiteral("でないなら");

// The character range [from, to] (0-based, inclusive) of W, empty when outside.
QString Part(const QString& w, int from, int to) {
  if (from < 0) from = 0;
  if (to >= w.size()) to = int(w.size()) - 1;
  if (to < from) return QString();
  return w.mid(from, to - from + 1);
}

void RunIfBlock(EngineContext& ctx, const StatementRecord& head, ModuleRecord& m, bool taken, int first, int c);

// Ends a block scan at a procedure boundary or the module end: message 24 and
// the runner goes on at that line, never past a procedure's end.
void StopBlockAt(int line) {
  KIVEngine& e = KIV();
  RaiseError(24, IconInformation);
  e.ProgramCounter = line - 1;
  e.JumpFlag = true;
}

void EndBlock(ModuleRecord& m, int b, int c) {
  KIVEngine& e = KIV();
  if (e.StopFlag) return;
  e.ExitIfFlag = false;
  const int n = int(m.Lines.size());
  while (b < n && m.BlockDepth[b] != c - 1) ++b;
  e.ProgramCounter = b - 1;
  e.JumpFlag = true;
}

void RunIfBlock(EngineContext& ctx, const StatementRecord& head, ModuleRecord& m, bool taken, int first, int c) {
  KIVEngine& e = KIV();
  for (int b = first;; ++b) {
    if (b >= m.Lines.size()) {
      StopBlockAt(int(m.Lines.size()));
      return;
    }
    StatementRecord& line = m.Lines[b];
    if (line.Kind == ProcedureEnd || line.Kind == ProcedureHead) {
      StopBlockAt(b);
      return;
    }
    const int depth = m.BlockDepth[b];
    const QString& t = line.LineText;
    bool execute = false;
    if (depth == c) {
      if (t == QStringLiteral("もし終わり")) {
        EndBlock(m, b, c);
        return;
      }
      if (t == QStringLiteral("他なら") || t == QStringLiteral("でないなら")) {
        if (taken) {
          EndBlock(m, b, c);
          return;
        }
        taken = true;
      } else if (t.startsWith(QStringLiteral("他でもし"))) {
        if (taken) {
          EndBlock(m, b, c);
          return;
        }
        StatementRecord next = head;
        next.WoArg = t.mid(4);
        e.ProgramCounter = b;
        RunIfStatement(next, ctx, m);
        if (e.StopFlag) return;
        // the nested statement ran the rest of the block and moved the runner
        return;
      } else {
        execute = taken;
      }
    } else if (depth > c) {
      execute = taken;
    }
    if (execute) {
      e.ProgramCounter = b;
      ExecuteStatement(line);
      if (e.JumpFlag) {
        e.JumpFlag = false;
        b = e.ProgramCounter;
      }
    }
    if (e.StopFlag) return;
    if (e.ExitProcedureFlag || e.ExitIfFlag) {
      EndBlock(m, b + 1, c);
      return;
    }
  }
}

}  // namespace

namespace {

// The parts of a もし line: they depend on its text alone and are found once.
struct IfParts {
  QString cond, thenPart, elsePart;
  int any = 0;
  bool negatedBlock = false;
  bool valid = false;
  mutable Shared<const void> condSplit;  // how cond splits, found at first use
  mutable KeptCommand thenRun, elseRun;   // what the parts run as, found at their first run
};

IfParts SplitIf(const QString& w) {
  IfParts parts;
  int p = int(w.indexOf(kNara));
  if (p < 0) return parts;
  QString cond = w.left(p);
  auto rtrim = [](QString s) {
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'　')) s.chop(1);
    return s;
  };
  cond = rtrim(cond);
  if (cond.endsWith(u'、')) cond = rtrim(cond.left(cond.size() - 1));
  if (cond.endsWith(QStringLiteral("のどれか"))) {
    cond.chop(4);
    parts.any = 1;
  } else if (cond.endsWith(QStringLiteral("でない"))) {
    cond.chop(3);
  }
  parts.cond = rtrim(cond);
  int q = int(w.indexOf(kDenaiNara));
  if (q >= 0 && p == q + 3) p = int(w.indexOf(kNara, q + 5));
  if (q < 0) {
    parts.thenPart = w.mid(p + 3);
  } else if (p < 0) {
    parts.elsePart = w.mid(q + 6);
  } else if (p < q) {
    parts.thenPart = Part(w, p + 3, q - 2);
    parts.elsePart = w.mid(q + 6);
  } else {
    parts.elsePart = Part(w, q + 6, p - 2);
    parts.thenPart = w.mid(p + 3);
  }
  parts.negatedBlock = w.contains(kDenaiNara);
  parts.valid = true;
  return parts;
}

using IfPartsPtr = Shared<const IfParts>;

IfPartsPtr IfPartsOf(const QString& w) {
  struct Cache {
    QHash<QString, IfPartsPtr> map;
    TextMemo<IfPartsPtr> memo;
  };
  auto& cache = KIV_TEXT_CACHE(Cache);
  if (const IfPartsPtr* hit = cache.memo.Find(w)) return *hit;
  auto it = cache.map.constFind(w);
  if (it == cache.map.constEnd()) {
    if (cache.map.size() > 50000) cache.map.clear();  // bounded
    it = cache.map.insert(w, MakeShared<const IfParts>(SplitIf(w)));
  }
  cache.memo.Put(w, *it);
  return *it;
}

}  // namespace

namespace {

[[gnu::noinline]] void FindIfParts(ConditionForm& f, const QString& w) {
  f.Parts = IfPartsOf(w);
  f.Of = w;
}

// The block form: the lines after the もし line up to its もし終わり.
[[gnu::noinline]] void RunIfLines(EngineContext& ctx, const StatementRecord& head, ModuleRecord& m, bool value) {
  KIVEngine& e = KIV();
  const int pc = e.ProgramCounter;
  if (pc < 0 || pc >= m.Lines.size()) return;
  int c = m.BlockDepth[pc] + 1;
  if (pc + 1 < m.Lines.size() && m.BlockDepth[pc + 1] == m.BlockDepth[pc]) c = m.BlockDepth[pc];
  RunIfBlock(ctx, head, m, value, pc + 1, c);
}

}  // namespace

void RunIfStatement(StatementRecord& rec, EngineContext& ctx, ModuleRecord& m) {
  ConditionForm& f = rec.Forms().Condition();
  if (!f.Parts || !IsSameText(f.Of, rec.WoArg)) [[unlikely]]
    FindIfParts(f, rec.WoArg);
  // held: the condition may run programs
  const IfPartsPtr held = std::static_pointer_cast<const IfParts>(f.Parts);
  const IfParts& parts = *held;
  if (!parts.valid) [[unlikely]] {
    RaiseError(2, IconExclamation);
    return;
  }
  bool value = EvalConditionKept(parts.cond, parts.any, parts.condSplit);
  if (!parts.thenPart.isEmpty() || !parts.elsePart.isEmpty()) {
    const QString& run = value ? parts.thenPart : parts.elsePart;
    if (!run.isEmpty()) RunKeptComnd(run, value ? parts.thenRun : parts.elseRun);
    return;
  }
  if (parts.negatedBlock) value = !value;
  RunIfLines(ctx, rec, m, value);
}

// ---------------------------------------------------------------- 繰り返

namespace {

enum LoopMarks { MarkKnown = 1, MarkLoop = 2, MarkEnd = 4, MarkEach = 8, MarkExit = 16 };

[[gnu::noinline]] int FindLoopMarks(const StatementRecord& r) {
  int m = MarkKnown;
  if (r.Verb.contains(QStringLiteral("繰り返"))) {
    m |= MarkLoop;
    if (r.Verb.contains(QStringLiteral("終わり"))) m |= MarkEnd;
    if (r.Verb.contains(QStringLiteral("それぞれ"))) m |= MarkEach;
    if (r.Verb.contains(QStringLiteral("抜け"))) m |= MarkExit;
  }
  r.Forms().Loop.Marks = m;
  r.Forms().Loop.Of = r.Verb;
  return m;
}

// The words of the verb that the loop scans look for, found once per verb text.
inline int LoopMarksOf(const StatementRecord& r) {
  const LoopForm& f = r.Forms().Loop;
  if ((f.Marks & MarkKnown) && IsSameText(f.Of, r.Verb)) [[likely]]
    return f.Marks;
  return FindLoopMarks(r);
}

bool IsLoopLine(const StatementRecord& r) { return LoopMarksOf(r) & MarkLoop; }
bool IsLoopEnd(const StatementRecord& r) { return (LoopMarksOf(r) & (MarkLoop | MarkEnd)) == (MarkLoop | MarkEnd); }
bool IsLoopExit(const StatementRecord& r) { return LoopMarksOf(r) & MarkExit; }
// An inline loop 「「…」を３回繰り返す」 has no end line of its own.
bool IsInlineLoop(const StatementRecord& r) {
  const int m = LoopMarksOf(r);
  return (m & MarkLoop) && !(m & MarkEnd) && !(m & MarkEach) && r.WoArg.contains(u'「');
}

// The matching end line of the loop whose body starts at `s`; the module's size
// (or a procedure end) when there is none.
int FindLoopEnd(const ModuleRecord& m, int s) {
  int nest = 0;
  for (int i = s; i < m.Lines.size(); ++i) {
    const StatementRecord& r = m.Lines[i];
    if (r.Kind == ProcedureEnd) return i;
    if (IsLoopEnd(r)) {
      if (nest == 0) return i;
      --nest;
    } else if (IsLoopLine(r) && !IsInlineLoop(r) && !IsLoopExit(r)) {
      ++nest;
    }
  }
  return int(m.Lines.size());
}

struct PassResult {
  int stoppedAt;
  bool procedureEnd;
};

// One pass of a block body from line s.
PassResult RunBlockPass(ModuleRecord& m, int s) {
  KIVEngine& e = KIV();
  int nest = 0;
  int line = s;
  const QVector<StatementRecord>& lines = m.Lines;  // read without a detach check
  while (line < lines.size()) {
    e.ProgramCounter = line;
    const StatementRecord& r = lines[line];
    if (r.Kind == ProcedureEnd) return {line, true};
    const bool flagged = e.ExitProcedureFlag || e.ExitLoopFlag;
    if (IsLoopEnd(r)) {
      if (nest == 0) return {line, false};
      --nest;
      ++line;
      continue;
    }
    if (flagged) {
      if (IsLoopLine(r) && !IsInlineLoop(r) && !IsLoopExit(r)) ++nest;
      ++line;
      continue;
    }
    ExecuteStatement(m.Lines[line]);
    if (e.StopFlag) return {e.ProgramCounter, false};
    if (e.JumpFlag) {
      e.JumpFlag = false;
      line = e.ProgramCounter + 1;
    } else {
      ++line;
    }
  }
  return {int(m.Lines.size()), false};
}

qint64 RoundCount(const QString& text) {
  double v = RoundHalfEven(EvalNumber(text));
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return qint64(v);
}

struct LoopPlan {
  bool endless = false;
  bool inlineBody = false;
  bool listForm = false;
  qint64 count = 0;
  bool hasLimit = false;
  double limit = 0;
  QString counter;
  QString counterKey;  // folded once; the counter is read and written every pass
  mutable VarCache counterVar;
  // the value the counter was just given: the check that follows at once needs
  // no second look at it
  mutable bool advanced = false;
  mutable double advancedTo = 0;
  QStringList items;
  // what the check before each pass looks at, settled once the plan is made
  bool countsPasses = false;  // ends after `count` passes
  bool checksLimit = false;   // ends when the counter passes `limit`
};

// The inline body cut into its statements, parsed once.
bool PrepareInlineBody(const QString& woArg, QVector<StatementRecord>& body) {
  int open = int(woArg.indexOf(u'「'));
  int close = int(woArg.lastIndexOf(u'」'));
  if (open < 0 || close < 0 || close <= open) {
    RaiseError(22, IconInformation);
    return false;
  }
  QString text = woArg.mid(open + 1, close - open - 1);
  int dot = int(InStrRevOutside(text, u"。", -1));
  if (dot == 0) {
    body.push_back(ParseStatement(Trim(text)));
  } else {
    QString before = text.left(dot - 1), after = text.mid(dot);
    if (before.contains(kNara)) {
      // a 「。」 after a one-line もし belongs to it: the body is one statement
      body.push_back(ParseStatement(Trim(text)));
    } else {
      body.push_back(ParseStatement(Trim(before)));
      body.push_back(ParseStatement(Trim(after)));
    }
  }
  return true;
}

// The counter goes up by one after a pass; a pass runs only while it has not
// passed the limit.
double CounterValue(const LoopPlan& plan) {
  bool nf = false;
  double v = 0;
  if (!plan.counterKey.isEmpty())
    if (const xxCmdData* var = FindVariableCached(plan.counterKey, plan.counterVar)) {
      var->Value.ToNumber(v);
      return v;
    }
  ParseNumeric(plan.counterKey.isEmpty() ? GetVariable(plan.counter, nf)
                                         : GetVariableByKey(plan.counterKey, plan.counter, nf, QString()),
               v);
  return v;
}

bool CounterWithinLimit(const LoopPlan& plan) {
  const bool advanced = plan.advanced;
  plan.advanced = false;
  if (!plan.checksLimit) return true;
  return (advanced ? plan.advancedTo : CounterValue(plan)) <= plan.limit;
}

[[gnu::noinline]] void AdvanceCounterWritten(const LoopPlan& plan) {
  if (plan.counter.isEmpty()) return;
  if (!plan.counterKey.isEmpty())
    if (xxCmdData* var = FindVariableCached(plan.counterKey, plan.counterVar)) {
      double v = 0;
      var->Value.ToNumber(v);
      var->Value.SetNumber(v + 1);
      plan.advanced = true;
      plan.advancedTo = v + 1;
      return;
    }
  double v = CounterValue(plan);
  if (plan.counterKey.isEmpty()) {
    SetVariable(plan.counter, NumberText(v + 1));
  } else {
    SetPlainNumber(plan.counterKey, plan.counter, v + 1, &plan.counterVar);
    plan.advanced = true;
    plan.advancedTo = v + 1;
  }
}

// Runs in the loop's own frame: a counter held as a number alone is whole and
// below 1E15, so one more stays so up to that bound and needs no text yet.
[[gnu::always_inline]] inline void AdvanceCounter(const LoopPlan& plan) {
  if (!plan.counterKey.isEmpty()) [[likely]]
    if (xxCmdData* var = FindVariableCached(plan.counterKey, plan.counterVar))
      if (var->Value.StepWhole(plan.advancedTo)) [[likely]] {
        plan.advanced = true;
        return;
      }
  AdvanceCounterWritten(plan);
}

bool PassAllowed(const LoopPlan& plan, qint64 done) {
  if (plan.listForm) return done < plan.items.size();
  if (plan.countsPasses && done >= plan.count) {
    plan.advanced = false;
    return false;
  }
  return CounterWithinLimit(plan);
}


// How a 繰り返 line loops: its count, list, counter and limit, and whether its
// body is inline. False after message 91 (a loop end line run as a command).
bool PlanLoop(StatementRecord& w, LoopPlan& plan) {
  if (w.LineText.startsWith(QStringLiteral("永遠に"))) {
    w = ParseStatement(w.LineText.mid(3));
    plan.endless = true;
  }
  QString times = QStringLiteral("回"), ni = QStringLiteral("に"), made = QStringLiteral("まで"),
          kara = QStringLiteral("から");
  BindParticlesVar(w, {&times, &ni, &made, &kara});
  if (!times.isEmpty()) plan.count = RoundCount(times);
  QString he = w.HeArg;
  if (w.Verb.contains(QStringLiteral("それぞれ"))) {
    plan.listForm = true;
    plan.endless = false;
    bool nf = false;
    QString value = GetVariable(w.WoArg, nf);
    if (!nf)
      plan.items = ListToArray(value);
    else
      plan.listForm = false;
  } else {
    if (ni == QStringLiteral("永遠")) plan.endless = true;
    if (he.startsWith(QStringLiteral("永遠"))) {
      plan.endless = true;
      he = he.mid(2);
      if (he.startsWith(u'、')) he = he.mid(1);
    }
    if (times.isEmpty() && made.isEmpty()) {
      if (w.Verb.contains(QStringLiteral("終わり"))) {
        RaiseErrorText(QStringLiteral("「もし」または「繰り返せ」の文法が正しくありません。"), 91, IconInformation);
        return false;
      }
      plan.endless = true;
    }
    plan.inlineBody = !w.WoArg.isEmpty();
  }
  if (!made.isEmpty()) {
    plan.hasLimit = true;
    plan.limit = double(RoundCount(made));
  }
  if (!he.isEmpty() && !plan.listForm) {
    plan.counter = Trim(he);
    if (!plan.counter.contains(u'（') && !plan.counter.contains(u'(') && !plan.counter.contains(u'の'))
      plan.counterKey = NameKey(plan.counter);
    QString start = kara.isEmpty() ? plan.counter : kara;
    SetVariable(plan.counter, NumberText(EvalNumber(start)));
  }
  if (plan.count < 0) plan.count = 0;  // a negative count runs no pass
  plan.countsPasses = !plan.endless && !plan.hasLimit;
  plan.checksLimit = !plan.counter.isEmpty() && plan.hasLimit;
  return true;
}

// The inline form: its statements are parsed once and run in order each pass.
void RunInlineLoop(const LoopPlan& plan, const QString& woArg) {
  KIVEngine& e = KIV();
  QVector<StatementRecord> body;
  if (!PrepareInlineBody(woArg, body)) return;
  for (qint64 done = 0; PassAllowed(plan, done); ++done) {
    if (plan.endless || plan.hasLimit) PumpMessagesInLoop();
    for (StatementRecord& r : body) ExecuteStatement(r);
    AdvanceCounter(plan);
    if (e.StopFlag || e.ExitProcedureFlag || e.ExitLoopFlag) break;
  }
}

// The block form: the lines after the 繰り返 line up to its end line; the runner
// goes on after the end line.
void RunBlockLoop(const LoopPlan& plan) {
  KIVEngine& e = KIV();
  ModuleRecord& m = CurrentModuleRecord();
  const int s = e.ProgramCounter + 1;
  int stoppedAt = -1;
  bool procedureEnd = false;
  for (qint64 done = 0; PassAllowed(plan, done); ++done) {
    if (plan.endless || plan.hasLimit) PumpMessagesInLoop();
    if (plan.listForm) e.ResultValue = plan.items[int(done)];
    PassResult r = RunBlockPass(m, s);
    stoppedAt = r.stoppedAt;
    procedureEnd = r.procedureEnd;
    if (e.StopFlag || procedureEnd || e.ExitProcedureFlag || e.ExitLoopFlag) break;
    AdvanceCounter(plan);
  }
  if (stoppedAt < 0) {
    stoppedAt = FindLoopEnd(m, s);
    procedureEnd = stoppedAt < m.Lines.size() && m.Lines[stoppedAt].Kind == ProcedureEnd;
  }
  if (!e.StopFlag) {
    // at a procedure end the runner must meet the 「終わり」 itself
    e.ProgramCounter = procedureEnd ? stoppedAt - 1 : stoppedAt;
    e.JumpFlag = true;
  }
}

}  // namespace

void CmdRepeat(StatementRecord& rec) {
  KIVEngine& e = KIV();
  e.ExitProcedureFlag = false;
  e.ExitLoopFlag = false;
  StatementRecord w = rec;
  LoopPlan plan;
  if (!PlanLoop(w, plan)) return;
  if (plan.inlineBody)
    RunInlineLoop(plan, w.WoArg);
  else
    RunBlockLoop(plan);
  e.ExitLoopFlag = false;
}

// ---------------------------------------------------------------- 抜ける, 飛べ

namespace {

enum ExitTarget { ExitProcedure, ExitIf, ExitLoop, ExitUnknown };

// A 抜ける statement as its particles bound it: the value after で with its
// shape, and what it leaves. It stays good while the record holds the very
// texts of that binding, when binding again would give the same.
struct ExitPlan {
  BoundTexts bound;
  QString target, value;
  int leaves = ExitProcedure;
  ShapePtr valueShape;
};

// The plan of the record's binding as it stands, kept in its forms.
[[gnu::noinline]] const ExitPlan* PlanExit(StatementRecord& rec) {
  QString kara = QStringLiteral("から"), de = QStringLiteral("で");
  BindParticlesVar(rec, {&kara, &de});
  auto plan = MakeShared<ExitPlan>();
  plan->bound.Take(rec);
  plan->target = Trim(kara.isEmpty() ? rec.WoArg : kara);
  plan->value = de;
  if (!de.isEmpty()) plan->valueShape = ShapeOfText(de);
  const QString& target = plan->target;
  if (target == QStringLiteral("もし")) plan->leaves = ExitIf;
  else if (target == QStringLiteral("繰り返し") || target == QStringLiteral("繰り返せ")) plan->leaves = ExitLoop;
  else if (target.isEmpty() || target == QStringLiteral("手順")) plan->leaves = ExitProcedure;
  else plan->leaves = ExitUnknown;
  rec.Forms().ExitForm = plan;
  // the texts of this binding are only read from now on
  rec.Forms().Binding().KeepsTextsFor = &CmdExit;
  return plan.get();
}

// それ keeps a number only while its text reads back as that number.
void TakeExitValue(KIVEngine& e, const ExitPlan& plan) {
  double number = 0;
  bool isNumber = false;
  QString v = EvalNumberWithShape(plan.value, plan.valueShape, number, isNumber);
  if (isNumber && IsExactWhole(number)) [[likely]]
    e.ResultValue.SetNumber(number);
  else
    e.ResultValue = isNumber ? NumberText(number) : v;
}

[[gnu::always_inline]] inline void Leave(KIVEngine& e, const ExitPlan& plan) {
  switch (plan.leaves) {
    case ExitIf: e.ExitIfFlag = true; break;
    case ExitLoop: e.ExitLoopFlag = true; break;
    case ExitProcedure: e.ExitProcedureFlag = true; break;
    default: RaiseError(41, IconInformation, QStringLiteral("抜ける対象"), plan.target);
  }
}

}  // namespace

void CmdExit(StatementRecord& rec) {
  KIVEngine& e = KIV();
  StatementForms& f = rec.Forms();
  const ExitPlan* plan = static_cast<const ExitPlan*>(f.ExitForm.get());
  if (!plan || !plan->bound.HeldBy(rec)) [[unlikely]]
    plan = PlanExit(rec);
  if (plan->value.isEmpty()) {
    Leave(e, *plan);
    return;
  }
  const Shared<const void> held = f.ExitForm;  // the value may run programs that replace it
  TakeExitValue(e, *plan);
  Leave(e, *plan);
}

void CmdJump(StatementRecord& rec) {
  KIVEngine& e = KIV();
  if (rec.HeArg.isEmpty()) {
    RaiseError(29, IconStop, rec.HeArg);
    return;
  }
  if (!rec.HeArg.endsWith(u'：')) rec.HeArg += u'：';
  ModuleRecord& m = CurrentModuleRecord();
  for (int i = 0; i < m.Lines.size(); ++i) {
    if (m.Lines[i].Kind == LabelLine && m.Lines[i].LineText == rec.HeArg) {
      e.ProgramCounter = i;
      e.JumpFlag = true;
      return;
    }
  }
  RaiseError(29, IconStop, rec.HeArg);
}

// ---------------------------------------------------------------- 分岐

namespace {

int CaseMark(const QString& t) { return int(InStrOutside(t, u"の場合", 1)); }

bool CaseMatches(QString value, QString caseText) {
  caseText = Trim(caseText);
  caseText.replace(u'　', u' ');
  if (NextSeparator(caseText, 0, true) > 0) {
    for (QString part : SplitArgsToArray(caseText, true)) {
      QString v = value;
      if (CompareWithSuffix(v, part)) return true;
    }
    return false;
  }
  return CompareWithSuffix(value, caseText);
}

// Ends 分岐 at the line reached: the runner goes on after it.
void EndBranchAt(int line) {
  KIVEngine& e = KIV();
  e.ProgramCounter = line;
  e.JumpFlag = true;
}

// 分岐終わり at nesting 0 ends the command (true); a nested one lowers the count.
bool BranchEndLine(const QString& t, int& nest, int line) {
  if (t != QStringLiteral("分岐終わり")) return false;
  if (nest == 0) {
    EndBranchAt(line);
    return true;
  }
  --nest;
  return false;
}

// A missing 分岐終わり: message 42, and the runner goes on at the boundary.
void MissingBranchEnd(int line) {
  RaiseError(42, IconInformation);
  EndBranchAt(line - 1);
}

}  // namespace

namespace {

bool IsBranchBoundary(const ModuleRecord& m, int i) {
  return i >= m.Lines.size() || m.Lines[i].Kind == ProcedureEnd || m.Lines[i].Kind == ProcedureHead;
}

// The case line that matches `value`, or -1 when the command has ended (no
// case matched, or 分岐終わり is missing); `statement` gets its inline statement.
int FindCase(const ModuleRecord& m, const QString& value, QString& statement) {
  KIVEngine& e = KIV();
  int nest = 0;
  for (int i = e.ProgramCounter + 1;; ++i) {
    if (IsBranchBoundary(m, i)) {
      MissingBranchEnd(i);
      return -1;
    }
    e.ProgramCounter = i;
    const QString& t = m.Lines[i].LineText;
    if (t == QStringLiteral("分岐終わり")) {
      if (BranchEndLine(t, nest, i)) return -1;
      continue;
    }
    if (t.contains(QStringLiteral("について分岐"))) {
      ++nest;
      continue;
    }
    if (nest > 0) continue;
    if (t == QStringLiteral("他の場合")) return i;
    int mark = CaseMark(t);
    if (mark == 0) continue;
    QString caseText, inlineStatement;
    if (t.endsWith(QStringLiteral("の場合"))) {
      caseText = t.left(t.size() - 3);
    } else {
      caseText = t.left(mark - 1);
      inlineStatement = t.mid(mark - 1 + 3 + 1);
    }
    if (CaseMatches(value, caseText)) {
      statement = inlineStatement;
      return i;
    }
  }
}

// Runs the lines under the matched case (none when it had an inline
// statement) up to the next case line, then goes on after 分岐終わり.
void RunCase(ModuleRecord& m, int matched, bool executing) {
  KIVEngine& e = KIV();
  int nest = 0;
  for (int i = matched + 1;; ++i) {
    if (e.StopFlag) return;
    if (e.ExitProcedureFlag) {
      EndBranchAt(i - 1);
      return;
    }
    if (IsBranchBoundary(m, i)) {
      MissingBranchEnd(i);
      return;
    }
    StatementRecord& line = m.Lines[i];
    const QString& t = line.LineText;
    if (t == QStringLiteral("分岐終わり")) {
      if (BranchEndLine(t, nest, i)) return;
      continue;
    }
    if (nest > 0 || !executing) {
      if (t.contains(QStringLiteral("について分岐"))) ++nest;
      continue;
    }
    if (t == QStringLiteral("他の場合") || CaseMark(t) > 0) {
      executing = false;
      continue;
    }
    e.ProgramCounter = i;
    ExecuteStatement(line);
    if (e.JumpFlag) {
      e.JumpFlag = false;
      i = e.ProgramCounter;
    }
  }
}

}  // namespace

void CmdBranch(StatementRecord& rec) {
  if (rec.HeArg.isEmpty()) {
    RaiseError(40, IconInformation, QStringLiteral("変数"));
    return;
  }
  const QString value = EvalValue(rec.HeArg);
  ModuleRecord& m = CurrentModuleRecord();
  QString statement;
  const int matched = FindCase(m, value, statement);
  if (matched < 0) return;
  if (!statement.isEmpty()) KIV().RunComnd(statement);
  RunCase(m, matched, statement.isEmpty());
}

void CmdNotAvailable(StatementRecord& rec) {
  RaiseError(1, IconInformation, rec.Verb.isEmpty() ? rec.LineText : rec.Verb);
}

}  // namespace kiv
