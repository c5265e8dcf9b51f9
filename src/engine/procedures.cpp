// User procedures: registration, calls with their own locals, and bodies.
#include "engine/procedures.h"

#include <QHash>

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
  QString argument;  // the argument text bound to it
  bool bound = false;
};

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
  for (Parameter& p : params) p.key = NameKey(p.name);
  return true;
}

// The parameter list of a procedure is read once per distinct list text.
bool ParametersOf(const QString& list, QVector<Parameter>& params, bool& positional) {
  struct Parsed {
    QVector<Parameter> params;
    bool positional = false;
    bool ok = false;
  };
  auto& cache = KIV_TEXT_CACHE(QHash<QString, Parsed>);
  auto it = cache.constFind(list);
  if (it == cache.constEnd()) {
    Parsed p;
    p.ok = ParseParameters(list, p.params, p.positional);
    if (!p.ok) return false;  // the message comes again at every call
    if (cache.size() > 10000) cache.clear();
    it = cache.insert(list, p);
  }
  params = it->params;
  positional = it->positional;
  return it->ok;
}

void BindPositional(QVector<Parameter>& params, QString text) {
  if (!text.contains(u',') && !text.contains(u'、') && !text.contains(u'，')) {
    // one argument: nothing to cut
    if (!params.isEmpty()) {
      params[0].argument = Trim(text);
      params[0].bound = true;
    }
    return;
  }
  // 「、」 inside a quoted argument stays as written
  NormalizeSeparatorsOutside(text);
  QStringList pieces;
  int from = 0;
  for (;;) {
    int sep = int(NextSeparator(text, from, false));
    if (sep == 0) break;
    pieces << Trim(text.mid(from, sep - 1 - from));
    from = sep;
  }
  pieces << Trim(text.mid(from));
  for (int k = 0; k < params.size() && k < pieces.size(); ++k) {
    params[k].argument = pieces[k];
    params[k].bound = true;
  }
}

void BindByParticle(QVector<Parameter>& params, QString& args, bool statementForm, StatementRecord& st) {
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
  for (int k = 0; k < params.size() && k < bound.size(); ++k) {
    params[k].argument = bound[k];
    params[k].bound = true;
  }
}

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
  return CallProcedureEntry(FindProcedure(name), argsIn, statementForm, st);
}

bool CallProcedureEntry(const xxCmdData* found, QString& argsIn, bool statementForm, StatementRecord& st) {
  KIVEngine& e = KIV();
  if (!found) return false;
  // the table may change while the body runs: the call keeps what it needs
  xxCmdData entry;
  entry.Name = found->Name;
  entry.Value = found->Value;
  entry.FirstLine = found->FirstLine;
  entry.Num = found->Num;
  const bool writeBack = entry.Name.startsWith(u'!');
  QString args = argsIn;
  std::shared_ptr<NameTable> saved = e.LocalVariables;
  std::shared_ptr<NameTable> locals;
  QVector<Parameter> params;
  if (entry.Value.isEmpty()) {
    if (!statementForm && !args.isEmpty()) {
      RaiseErrorText(QStringLiteral("オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル関数に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。"),
                     99, IconExclamation, entry.Name);
      return true;
    }
  } else {
    bool positional = false;
    if (!ParametersOf(entry.Value, params, positional)) return true;
    if (positional)
      BindPositional(params, statementForm ? st.WoArg : args);
    else
      BindByParticle(params, args, statementForm, st);
    locals = std::make_shared<NameTable>();
    for (Parameter& p : params) {
      if (!p.bound) continue;
      xxCmdData v;
      v.Name = p.name;
      bool notFound = true;
      QString value;
      SkipFailure([&] {
        QString target = p.argument, index;
        int open = int(target.indexOf(u'（'));
        if (open < 0) open = int(target.indexOf(u'('));
        if (open > 0 && (target.endsWith(u'）') || target.endsWith(u')'))) {
          index = target.mid(open + 1, target.size() - open - 2);
          target = target.left(open);
        }
        value = GetVariableByKey(NameKeyOf(target), target, notFound, index);
      });
      double number = 0;
      bool isNumber = false;
      if (notFound) {
        value = EvalValueNumber(p.argument, number, isNumber);
        p.argument.clear();  // nothing to write back
      }
      if (isNumber)
        v.SetNumber(number);  // arithmetic keeps its number; the text is written when read
      else
        v.Value = value;
      locals->AddKeyed(p.key, v);
    }
  }
  e.LocalVariables = locals;
  e.ResultValue.clear();
  SkipFailure([&] { RunProcedureBody(entry, nullptr); });
  std::shared_ptr<NameTable> finished = e.LocalVariables;
  e.LocalVariables = saved;
  if (writeBack && finished) {
    for (const Parameter& p : params) {
      if (p.argument.isEmpty()) continue;
      xxCmdData* v = finished->Find(p.name);
      if (!v) continue;
      QString final = v->Text();
      int nul = int(final.indexOf(QChar(0)));
      QString cut = nul >= 0 ? final.left(nul) : final;
      if (cut != StripPairOf(p.argument, u'「', u'」')) SkipFailure([&] { SetVariable(p.argument, final); });
    }
  }
  return true;
}

void RunProcedureBody(const xxCmdData& entry, void* eventObject) {
  (void)eventObject;
  KIVEngine& e = KIV();
  NestGuard guard;
  const int savedPC = e.ProgramCounter, savedModule = e.CurrentModule, savedMode = e.ErrorMode,
            savedCaller = e.CallerLine;
  e.CallerLine = e.ProgramCounter;
  int line = entry.FirstLine;
  e.CurrentModule = entry.Num;
  while (!e.StopFlag) {
    if (e.CurrentModule < 0 || e.CurrentModule >= e.Context.Modules.size()) break;
    auto& lines = e.Context.Modules[e.CurrentModule].Lines;
    if (line >= lines.size() || lines[line].Kind == ProcedureEnd || e.ExitProcedureFlag) break;
    e.ProgramCounter = line;
    ExecuteStatement(lines[line]);
    if (e.JumpFlag) {
      e.JumpFlag = false;
      line = e.ProgramCounter + 1;
    } else {
      ++line;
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

bool RunProcedureEntry(const xxCmdData* entry, void* eventObject) {
  if (!entry) return false;
  xxCmdData copy = *entry;
  SkipFailure([&] { RunProcedureBody(copy, eventObject); });
  return true;
}

bool RunProcedureByName(const QString& name, void* window) {
  return RunProcedureEntry(FindProcedure(name), window);
}

}  // namespace kiv
