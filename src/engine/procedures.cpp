// User procedures: registration, calls with their own locals, and bodies.
#include "engine/procedures.h"

#include <QHash>
#include <QVarLengthArray>

#include "engine/caches.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "engine/variables.h"

namespace kiv {

namespace {

QString ProcedureKey(const QString& name) { return name.startsWith(u'!') ? name.mid(1) : name; }

// Refused names: 「、」 "," 「。」 「（」 「）」 「［」 「］」, or a name that reads as a number.
bool ProcedureNameAccepted(const QString& name) {
  static const QString refused = QStringLiteral("、,。（）［］");
  bool bad = IsNumeric(name);
  for (QChar c : name)
    if (refused.contains(c)) bad = true;
  if (bad)
    RaiseErrorText(QStringLiteral("手順名には、指定できない文字が含まれています。\r\n") + name, 999,
                   IconExclamation);
  return !bad;
}

struct Parameter {
  QString name;
  QString key;       // NameKey of the name, folded once with the list
  QString particle;  // empty: positional
};

// What a call binds to one parameter: the argument text, and what that text
// names (a variable of the caller's, possibly with an index) and its shape.
struct Binding {
  QString argument;
  bool bound = false;
  QString target, index, targetKey;
  bool targetMayBeEntry = false;  // the target holds の: 「ＡのＢ」 may name an entry
  bool plainTarget = false;       // no index, and a target to look for
  ShapePtr shape;
  mutable VarCache var;  // where the target was found in the file and global scopes
};
using Bindings = QVarLengthArray<Binding, 4>;

void Bind(Binding& b, const QString& argument) {
  b.argument = argument;
  b.bound = true;
}

// Splits 「Ａ,［Ｂ］を」 into parameters; false after message 99.
bool ParseParameters(const QString& list, QVector<Parameter>& params, bool& positional) {
  positional = false;
  for (const QString& raw : list.split(u',')) {
    QString spec = Trim(raw);
    Parameter p;
    int close = int(spec.indexOf(u'］'));
    if (close < 0) {
      p.name = spec;
      positional = true;
    } else {
      p.particle = Trim(spec.mid(close + 1));
      p.name = TextBetween(spec, 1, u"［", u"］", true);
      if (p.particle.isEmpty()) {
        if (positional) {
          RaiseErrorText(QStringLiteral("手順の（ ）で囲まれた必要な情報の指定が正しくありません。"), 99,
                         IconExclamation);
          return false;
        }
        positional = true;
      }
    }
    params.push_back(p);
  }
  if (positional)
    for (Parameter& p : params)
      if (!p.particle.isEmpty()) p.name = p.particle;
  for (Parameter& p : params) p.key = SharedNameKey(p.name);
  return true;
}

struct ParameterList {
  QVector<Parameter> params;
  bool positional = false;
  unsigned layout = 0;  // the layout of a frame holding exactly these parameters
};
using ParameterListPtr = Shared<const ParameterList>;

// The parameter list of a procedure is read once per distinct list text; null
// after message 99 (which comes again at every call).
ParameterListPtr ParametersOf(const QString& list) {
  struct Cache {
    QHash<QString, ParameterListPtr> map;
    TextMemo<ParameterListPtr> memo;
  };
  auto& cache = KIV_TEXT_CACHE(Cache);
  if (const ParameterListPtr* hit = cache.memo.Find(list)) return *hit;
  auto it = cache.map.constFind(list);
  if (it == cache.map.constEnd()) {
    auto parsed = MakeShared<ParameterList>();
    if (!ParseParameters(list, parsed->params, parsed->positional)) return nullptr;
    parsed->layout = ++NameTable::Generation;  // a stamp no table has
    if (cache.map.size() > 10000) cache.map.clear();
    it = cache.map.insert(list, parsed);
  }
  cache.memo.Put(list, *it);
  return *it;
}

void BindPositional(const QVector<Parameter>& params, Bindings& out, QString text) {
  if (!text.contains(u',') && !text.contains(u'、') && !text.contains(u'，')) {
    // one argument: nothing to cut
    if (!params.isEmpty()) Bind(out[0], Trim(text));
    return;
  }
  // 「、」 inside a quoted argument stays as written
  NormalizeSeparatorsOutside(text);
  int from = 0, k = 0;
  for (;;) {
    int sep = int(NextSeparator(text, from, false));
    if (sep == 0) break;
    if (k < params.size()) Bind(out[k], Trim(text.mid(from, sep - 1 - from)));
    ++k;
    from = sep;
  }
  if (k < params.size()) Bind(out[k], Trim(text.mid(from)));
}

void BindByParticle(const QVector<Parameter>& params, Bindings& out, QString& args, bool statementForm,
                    StatementRecord& st) {
  QStringList particles;
  for (const Parameter& p : params) particles << p.particle;
  QStringList bound;
  if (statementForm) {
    bound = particles;
    BindParticles(st, bound);
  } else {
    xxCmdData entry;
    entry.SetJoshi(particles);
    entry.Flags = 0;  // particles only: no positional fallback
    bound = BindUserArgs(args, entry);
  }
  for (int k = 0; k < params.size() && k < bound.size(); ++k) Bind(out[k], bound[k]);
}

// What each argument text names: 「Ａ（３）」 is the variable Ａ with index ３.
void PlanArguments(Bindings& out) {
  for (Binding& b : out) {
    if (!b.bound) continue;
    QString target = b.argument;
    int open = int(target.indexOf(u'（'));
    if (open < 0) open = int(target.indexOf(u'('));
    if (open > 0 && (target.endsWith(u'）') || target.endsWith(u')'))) {
      b.index = target.mid(open + 1, target.size() - open - 2);
      target = target.left(open);
    }
    b.target = target;
    b.targetKey = NameKeyOf(target);
    b.targetMayBeEntry = target.contains(u'の');
    b.plainTarget = b.index.isEmpty() && !target.isEmpty();
    b.shape = ShapeOfText(b.argument);
  }
}

// The bindings of one call site: they depend on its argument text (in the
// statement form, the record's texts) and the parameter list alone, so the
// call site keeps them.
struct CallSite {
  ParameterListPtr params;
  QString paramText;  // the parameter list text the bindings were made for
  QString args;
  BoundTexts texts;  // the statement form: the record's texts after binding
  Bindings bindings;
  bool allBound = false;  // every parameter receives a value

  bool Serves(const QString& parameters, const QString& argsIn, bool statementForm,
              const StatementRecord& st) const {
    if (!IsSameText(paramText, parameters)) return false;
    return statementForm ? texts.HeldBy(st) : IsSameText(args, argsIn);
  }
};

// A procedure call statement: the procedure its name found, while the
// procedure table is unchanged, and its call site.
struct StatementCall {
  QString name;
  unsigned procedures = ~0u;
  const xxCmdData* found = nullptr;
  Shared<void> site;
};

void BindArguments(const ParameterList& list, Bindings& out, QString& args, bool statementForm,
                   StatementRecord& st) {
  out.resize(list.params.size());
  if (list.positional)
    BindPositional(list.params, out, statementForm ? st.WoArg : args);
  else
    BindByParticle(list.params, out, args, statementForm, st);
  PlanArguments(out);
}

// A parameter whose argument names no variable: the argument's value.
[[gnu::always_inline]] inline bool BindEvaluated(const Binding& b, xxCmdData& v) {
  double number = 0;
  bool isNumber = false;
  QString value = EvalNumberWithShape(b.argument, b.shape, number, isNumber);
  if (isNumber)
    v.Value.SetNumber(number);  // arithmetic keeps its number; the text is written when read
  else
    v.Value.SetText(value);
  return false;
}

// The value a parameter receives when its argument names an indexed variable
// or may name an entry (or is empty): found as any variable read finds it, or
// evaluated.
[[gnu::noinline]] bool BindValueLooked(const Binding& b, xxCmdData& v) {
  bool notFound = true;
  QString value;
  SkipFailure([&] { value = GetVariableByKey(b.targetKey, b.target, notFound, b.index); });
  if (!notFound) {
    v.Value.SetText(value);
    return true;
  }
  return BindEvaluated(b, v);
}

// The value a parameter receives: the caller's variable the argument names
// (true: the call writes it back), or the argument evaluated.
[[gnu::always_inline]] inline bool BindValue(const Binding& b, xxCmdData& v) {
  if (b.plainTarget) {
    if (const xxCmdData* named = FindVariableCachedAbsent(b.targetKey, b.var)) {
      v.Value.CopyFrom(named->Value);  // a number stays a number: its text is the same when read
      return true;
    }
    // no variable of that name, and no 「ＡのＢ」 entry to look for: the argument is evaluated
    if (!b.targetMayBeEntry) return BindEvaluated(b, v);
  }
  return BindValueLooked(b, v);
}

// Locals tables are reused from call to call: a finished call's table goes
// back to the pool, its entries blanked, unless something still holds it.
// True when the table comes with one blank entry for each parameter, in
// order (it served a call with the same parameters last, and every
// parameter receives a value now); else it is empty.
bool AllBound(const QVector<Parameter>& params, const Bindings& bindings) {
  bool allBound = bindings.size() == params.size();
  for (const Binding& b : bindings) allBound = allBound && b.bound;
  return allBound;
}

[[gnu::noinline]] bool TakeFrame(Shared<NameTable>& t, const ParameterList& list, bool allBound) {
  // the last few frames returned serve procedures that are called in turn
  constexpr size_t kKept = 4;
  auto& pool = KIV().FramePool;
  const QVector<Parameter>& params = list.params;
  auto fits = [&](const NameTable& frame) {
    // the layout of these parameters: the frame holds exactly their keys
    if (frame.Layout() == list.layout) return true;
    if (frame.size() != params.size()) return false;
    for (int k = 0; k < params.size(); ++k)
      if (!frame.KeyIsSameText(k, params[k].key)) return false;
    return true;
  };
  if (allBound) {
    const size_t n = pool.size();
    for (size_t i = n; i > 0 && i + kKept > n; --i)
      if (fits(*pool[i - 1])) {
        if (i != n) std::swap(pool[i - 1], pool.back());
        t = std::move(pool.back());
        pool.pop_back();
        return true;
      }
  }
  if (pool.size() < kKept) {
    t = MakeShared<NameTable>();
    return false;
  }
  t = std::move(pool.back());
  pool.pop_back();
  t->Recycle();
  return false;
}

// A call of the procedure whose call returned last mostly finds its frame at
// the end of the pool.
[[gnu::always_inline]] inline bool TakeLastFrame(KIVEngine& e, Shared<NameTable>& t, const ParameterList& list,
                                                 bool allBound) {
  auto& pool = e.FramePool;
  if (allBound && !pool.empty() && pool.back()->Layout() == list.layout) [[likely]] {
    t.swap(pool.back());
    pool.pop_back();
    return true;
  }
  return TakeFrame(t, list, allBound);
}

[[gnu::always_inline]] inline void ReturnFrame(KIVEngine& e, Shared<NameTable>& t) {
  auto& pool = e.FramePool;
  if (t && t.use_count() == 1 && pool.size() < 256) [[likely]] {
    t->BlankEntries();  // the values go now; the names stay for the next call
    pool.push_back(std::move(t));
  }
  t.reset();
}

using Named = QVarLengthArray<bool, 4>;

void WriteBack(const QVector<Parameter>& params, const Bindings& bindings, const Named& named,
               const NameTable& finished) {
  for (int k = 0; k < params.size() && k < bindings.size(); ++k) {
    const Binding& b = bindings[k];
    if (!b.bound || !named[k] || b.argument.isEmpty()) continue;
    xxCmdData* v = finished.FindKey(params[k].key);
    if (!v) continue;
    QString final = v->Text();
    int nul = int(final.indexOf(QChar(0)));
    QString cut = nul >= 0 ? final.left(nul) : final;
    if (cut == StripPairOf(b.argument, u'「', u'」')) continue;
    // a plain name (no index, no の) is stored as SetVariable stores it, its key known
    if (b.index.isEmpty() && !b.targetMayBeEntry && IsSameText(b.target, b.argument) && !b.target.contains(u'(') &&
        !b.target.contains(u'（'))
      SkipFailure([&] { SetPlainVariable(b.targetKey, b.target, final); });
    else
      SkipFailure([&] { SetVariable(b.argument, final); });
  }
}

// The lines of a body, run until its end or a 抜ける. Inlined in the call
// that its frame is made for, so a call nests one C++ frame deep.
[[gnu::always_inline]] inline void RunBodyLinesHere(KIVEngine& e, int firstLine, int module) {
  NestGuard guard;
  const int savedPC = e.ProgramCounter, savedModule = e.CurrentModule, savedMode = e.ErrorMode,
            savedCaller = e.CallerLine;
  e.CallerLine = e.ProgramCounter;
  int line = firstLine;
  e.CurrentModule = module;
  // a stop or a 抜ける ends the body at once, without a look at its next line
  if (!e.StopFlag && !e.ExitProcedureFlag) {
    for (;;) {
      if (e.CurrentModule < 0 || e.CurrentModule >= e.Context.Modules.size()) break;
      // read without a detach check: the module's lines are its own once running
      const QVector<StatementRecord>& lines = e.Context.Modules[e.CurrentModule].Lines;
      if (line >= lines.size()) break;
      StatementRecord& rec = const_cast<StatementRecord&>(lines[line]);
      if (rec.Kind == ProcedureEnd) break;
      e.ProgramCounter = line;
      ExecuteStatement(rec);
      if (e.JumpFlag) {
        e.JumpFlag = false;
        line = e.ProgramCounter + 1;
      } else {
        ++line;
      }
      if (e.StopFlag || e.ExitProcedureFlag) break;
    }
  }
  e.ExitProcedureFlag = false;
  if (!e.StopFlag) {
    e.ProgramCounter = savedPC;
    e.CurrentModule = savedModule;
  }
  e.CallerLine = savedCaller;
  e.ErrorMode = savedMode;
}

[[gnu::noinline]] void RunBodyLines(int firstLine, int module) { RunBodyLinesHere(KIV(), firstLine, module); }

}  // namespace

void RegisterProcedures(const QVector<StatementRecord>& lines, int moduleIndex) {
  KIVEngine& e = KIV();
  for (int i = 0; i < lines.size(); ++i) {
    const QString& t = lines[i].LineText;
    if (!t.startsWith(QStringLiteral("手順は　"))) continue;
    QString rest = t.mid(4), params;
    int open = int(rest.indexOf(u'（'));
    QString name = rest;
    if (open >= 0) {
      params = StripPairOf(rest.mid(open), u'（', u'）');
      NormalizeSeparators(params);
      name = rest.left(open);
    }
    name = Trim(name);
    // a refused head is reported and skipped; the other procedures still register
    if (!ProcedureNameAccepted(name)) continue;
    xxCmdData entry;
    entry.Name = name;
    entry.FirstLine = i + 1;
    entry.Num = moduleIndex;
    entry.Value = params;
    // the table is keyed without the "!"; the entry keeps the name as written
    const QString key = ProcedureKey(name);
    e.ProcedureTable.Remove(key);
    e.ProcedureTable.AddKeyed(NameKey(key), entry);
  }
}

xxCmdData* FindProcedure(const QString& name) {
  if (name.isEmpty()) return nullptr;
  return KIV().ProcedureTable.Find(ProcedureKey(name));
}

bool CallProcedure(const QString& name, QString& argsIn, bool statementForm, StatementRecord& st) {
  if (!statementForm) return CallProcedureEntry(FindProcedure(name), argsIn, statementForm, st);
  const unsigned version = KIV().ProcedureTable.Version();
  auto* call = static_cast<StatementCall*>(st.Forms().CallForm.get());
  if (!call || call->procedures != version || !IsSameText(call->name, name)) {
    auto made = MakeShared<StatementCall>();
    made->name = name;
    made->procedures = version;
    made->found = FindProcedure(name);
    st.Forms().CallForm = made;
    call = made.get();
  }
  const Shared<void> held = st.Forms().CallForm;  // the call may run statements that replace it
  return CallProcedureEntry(call->found, argsIn, true, st, &call->site);
}

namespace {

// The bindings of a call whose call site (if any) does not serve it; null
// after message 99. Kept out of the call's frame, which recursion repeats.
[[gnu::noinline]] Shared<void> BindCall(const xxCmdData& found, const QString& argsIn, bool statementForm,
                                        StatementRecord& st) {
  ParameterListPtr list = ParametersOf(found.Text());
  if (!list) return nullptr;
  auto made = MakeShared<CallSite>();
  made->params = list;
  made->paramText = found.Text();
  made->args = argsIn;
  QString args = argsIn;
  BindArguments(*list, made->bindings, args, statementForm, st);
  made->allBound = AllBound(list->params, made->bindings);
  if (statementForm) made->texts.Take(st);
  return made;
}

// Binds each parameter in the frame taken for the call (`ready`: it holds one
// blank entry for each parameter, in order); `named` (when given) tells which
// arguments named a variable of the caller's.
[[gnu::noinline]] void BindFrame(const CallSite& call, Named* named, NameTable& locals, bool ready) {
  const ParameterList& list = *call.params;
  if (named) named->resize(list.params.size());
  for (int k = 0; k < list.params.size(); ++k) {
    if (named) (*named)[k] = false;
    const Binding& b = call.bindings[k];
    if (!b.bound) continue;
    bool isNamed;
    if (xxCmdData* v = ready ? &locals.at(k) : locals.AddNew(list.params[k].key, list.params[k].name)) {
      isNamed = BindValue(b, *v);
    } else {
      xxCmdData scratch;  // a parameter named twice: the first one keeps its value
      isNamed = BindValue(b, scratch);
    }
    if (named) (*named)[k] = isNamed;
  }
  // every parameter has its entry, in order: lookups made in another call's
  // frame serve this one
  if (locals.size() == list.params.size()) locals.SetLayout(list.layout);
}

// Runs the body in the call's frame: the caller's locals wait in `frame`
// meanwhile, and `frame` holds the finished call's table after.
[[gnu::always_inline]] inline void RunInFrame(KIVEngine& e, Shared<NameTable>& frame, int firstLine, int module) {
  frame.swap(e.LocalVariables);
  e.ResultValue.clear();
  // a nesting stopped while the arguments were bound: the body is not entered
  // (it would stop at once), so nothing more runs on the stack that unwinds
  if (!e.StopFlag) SkipFailure([&] { RunBodyLinesHere(e, firstLine, module); });
  frame.swap(e.LocalVariables);
}

// Any call the kept bindings of its site do not serve as they are: one that
// binds anew, one that writes its arguments back, one given arguments it has
// no parameters for (message 99).
[[gnu::noinline]] bool CallBinding(KIVEngine& e, const xxCmdData* found, const QString& argsIn, bool statementForm,
                                   StatementRecord& st, Shared<void>* site) {
  // the table may change once arguments run: what the call needs later is taken now
  const bool writeBack = !found->Name.isEmpty() && found->Name.front() == u'!';
  const int firstLine = found->FirstLine, module = found->Num;
  Shared<NameTable> locals;
  Shared<void> held;  // the call's bindings and parameter list, held while they are used
  Named named;
  if (found->Text().isEmpty()) {
    if (!statementForm && !argsIn.isEmpty()) {
      RaiseErrorText(QStringLiteral("オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル関数に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。"),
                     99, IconExclamation, found->Name);
      return true;
    }
  } else {
    // a call site that bound these arguments to this parameter text keeps its
    // reading of both: the list is not looked up again
    const CallSite* kept = site && *site ? static_cast<const CallSite*>(site->get()) : nullptr;
    if (kept && kept->Serves(found->Text(), argsIn, statementForm, st)) {
      held = *site;
    } else {
      held = BindCall(*found, argsIn, statementForm, st);
      if (!held) return true;
      if (site) *site = held;
    }
    const CallSite& call = *static_cast<const CallSite*>(held.get());
    const bool ready = TakeFrame(locals, *call.params, call.allBound);
    BindFrame(call, writeBack ? &named : nullptr, *locals, ready);
  }
  RunInFrame(e, locals, firstLine, module);
  const Shared<NameTable>& finished = locals;
  if (writeBack && finished && held) {
    const CallSite& call = *static_cast<const CallSite*>(held.get());
    WriteBack(call.params->params, call.bindings, named, *finished);
  }
  ReturnFrame(e, locals);
  return true;
}

// A procedure without parameters: its body starts with no locals, and takes no frame from the pool.
[[gnu::noinline, gnu::flatten]] bool CallWithoutParameters(KIVEngine& e, const xxCmdData* found,
                                                            const QString& argsIn, bool statementForm,
                                                            StatementRecord& st) {
  if (!statementForm && !argsIn.isEmpty()) return CallBinding(e, found, argsIn, statementForm, st, nullptr);
  Shared<NameTable> frame;
  RunInFrame(e, frame, found->FirstLine, found->Num);
  ReturnFrame(e, frame);
  return true;
}

}  // namespace

// Everything a call runs here is inlined: the path that recursion repeats
// keeps to one C++ frame.
[[gnu::flatten]] bool CallProcedureEntry(const xxCmdData* found, const QString& argsIn, bool statementForm,
                                         StatementRecord& st, Shared<void>* site) {
  if (!found) return false;
  KIVEngine& e = KIV();
  // a run stopped by too deep a nesting unwinds without binding anything more
  if (e.StopFlag) return true;
  if (found->Text().isEmpty()) [[unlikely]]
    return CallWithoutParameters(e, found, argsIn, statementForm, st);
  const CallSite* kept = site && *site ? static_cast<const CallSite*>(site->get()) : nullptr;
  if (!kept || (!found->Name.isEmpty() && found->Name.front() == u'!') ||
      !kept->Serves(found->Text(), argsIn, statementForm, st)) [[unlikely]]
    return CallBinding(e, found, argsIn, statementForm, st, site);
  // the table may change once arguments run: what the call needs later is taken now
  const int firstLine = found->FirstLine, module = found->Num;
  Shared<NameTable> locals;
  {
    const Shared<void> held = *site;  // the arguments may run calls that bind this site anew
    const ParameterList& list = *kept->params;
    const bool ready = TakeLastFrame(e, locals, list, kept->allBound);
    if (ready && locals->Layout() == list.layout) [[likely]] {
      for (int k = 0; k < list.params.size(); ++k) BindValue(kept->bindings[k], locals->at(k));
    } else {
      BindFrame(*kept, nullptr, *locals, ready);
    }
  }
  RunInFrame(e, locals, firstLine, module);
  ReturnFrame(e, locals);
  return true;
}

void RunProcedureBody(const xxCmdData& entry, KivObject*) { RunBodyLines(entry.FirstLine, entry.Num); }

}  // namespace kiv
