// Classifying one prepared line and binding arguments to their particles.
#include <optional>

#include "engine/engine.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/textkit.h"

namespace kiv {

// Sorts one prepared line into a statement kind and cuts its text into arguments and a verb.
// ParseStatement tests the line's shape first; what is left becomes an assignment, or a command
// that ParseCommand binds with BindParticles. Binding wraps each particle found in a pair of
// QChar(3) marks inside WorkText, so splitting at the marks gives argument and particle in turn,
// then the verb. The record keeps its last binding, and the later Bind calls reuse it while the
// texts still match. BindUserArgs applies the same marking to a plain argument text, without a
// record.
static inline QChar Mark() { return QChar(3); }

// True when `pos` (1-based) lies inside an already bound particle: an odd
// number of marks stands before it.
static bool InsideMarkedParticle(const QString& work, int pos) {
  int marks = 0;
  const QChar* d = work.constData();
  for (int i = 0; i < pos - 1; ++i)
    if (d[i] == QChar(3)) ++marks;
  return (marks & 1) != 0;
}

// The last occurrence of p followed by 「、」 outside brackets, else of p alone;
// occurrences inside a bound particle are passed over. 0 when none.
static int FindParticle(const QString& work, const QString& p) {
  // The comma form is tried over the whole text first, so in 「Ａを、Ｂを」 the を at position 2 wins over
  // the later one at 5.
  const QString withComma = p + u'、';
  for (const QString* f : {&withComma, &p}) {
    int start = -1;
    for (;;) {
      int pos = InStrRevOutside(work, *f, start);
      if (pos == 0) break;
      // Positions are 1-based, so work[pos - 2] is the character just before the match. A mark
      // there means the match is itself bound or would have an empty argument after a bound
      // particle; both are passed over.
      if (!InsideMarkedParticle(work, pos) && !(pos > 1 && work[pos - 2] == QChar(3))) return pos;
      if (pos <= 1) break;
      start = pos - 1;
    }
  }
  return 0;
}

// Treats 「に」 and 「へ」 as one particle, so a parameter declared with either accepts the other.
static inline bool SameParticle(const QString& a, const QString& b) {
  auto norm = [](const QString& s) { return s == QStringLiteral("に") ? QStringLiteral("へ") : s; };
  return norm(a) == norm(b);
}

// One static empty form serves all callers, so the returned reference stays valid.
const BindingForm& StatementForms::NoBinding() {
  static const BindingForm none;
  return none;
}

// The record's text and its を and へ arguments are those of its last binding.
static bool BindingStillHolds(const StatementRecord& rec, const BindingForm& b) {
  return IsSameText(rec.WorkText, b.Work) && TextEquals(rec.WoArg, b.Wo) && TextEquals(rec.HeArg, b.He);
}

// On entry `particles` holds the particles to look for; on return each slot holds its argument,
// empty when the particle was not found. The record's WorkText is replaced by the marked text.
QStringList BindParticles(StatementRecord& rec, QStringList& particles) {
  if (particles.size() > 11) Fail(QStringLiteral("too many particles"));
  // WorkText already carries the marks after a first binding, so a repeat with the same particles
  // is answered from the stored form. WoArg and HeArg are not set here because BindingStillHolds
  // has just compared them.
  if (const BindingForm& b = rec.Forms().Bound();
      !b.For.isEmpty() && b.For == particles && BindingStillHolds(rec, b)) {
    particles = b.Args;
    rec.Args = particles;
    rec.Verb = b.Verb;
    return b.Pieces;
  }
  // The list is overwritten with arguments below, so the request is copied now to serve as the key
  // of the stored binding.
  const QStringList asked = particles;
  QString work = rec.WorkText;
  for (const QString& p : particles) {
    if (p.isEmpty()) continue;
    int pos = FindParticle(work, p);
    if (pos == 0) continue;
    int at = pos - 1, end = at + int(p.size());
    if (at == 0) {
      work = Mark() + p + Mark() + work.mid(end);
    } else {
      int after = end;
      // A comma after the particle is swallowed here, so it does not start the next argument or
      // the verb.
      if (after < work.size() && work[after] == u'、') ++after;
      work = work.left(at) + Mark() + p + Mark() + work.mid(after);
    }
  }
  rec.WorkText = work;
  // With を and へ, 「Ａを、Ｂへ出す」 splits into Ａ, を, Ｂ, へ, 出す: particles at odd indexes, each argument
  // just before its particle, the verb last.
  QStringList pieces = work.split(Mark());
  QVector<bool> filled(particles.size(), false);
  for (int i = 1; i + 1 <= pieces.size() - 1; i += 2) {
    const QString& part = pieces[i];
    QString arg = Trim(pieces[i - 1]);
    if (part.size() == 1) {
      if (part == QStringLiteral("を")) rec.WoArg = arg;
      else if (part == QStringLiteral("へ") || part == QStringLiteral("に")) rec.HeArg = arg;
    }
    // There is no break, so one written particle fills each matching slot, such as both へ and に.
    // `filled` also keeps a slot that now holds argument text from being compared as a particle.
    for (int k = 0; k < particles.size(); ++k)
      if (!filled[k] && SameParticle(particles[k], part)) {
        particles[k] = arg;
        filled[k] = true;
      }
  }
  for (int k = 0; k < particles.size(); ++k)
    if (!filled[k]) particles[k].clear();
  rec.Verb = pieces.back();
  rec.Args = particles;
  if (!asked.isEmpty()) {
    BindingForm& b = rec.Forms().Binding();
    b.For = asked;
    b.Args = particles;
    b.Pieces = pieces;
    b.Work = rec.WorkText;
    b.Verb = rec.Verb;
    b.Wo = rec.WoArg;
    b.He = rec.HeArg;
    // The counter is shared by all records and starts at 1, so each new binding gets a stamp of
    // its own.
    static quint64 stamps = 0;
    b.Stamp = ++stamps;
  }
  return pieces;
}

// Each variable passes in a particle and receives its argument. The fast path writes only texts
// that differ from the stored ones.
void BindParticlesVar(StatementRecord& rec, std::initializer_list<QString*> vars) {
  // the same particles on the same text again: the last binding stands
  if (const BindingForm& b = rec.Forms().Bound(); qsizetype(vars.size()) == b.For.size() && BindingStillHolds(rec, b)) {
    int k = 0;
    bool same = true;
    for (QString* v : vars) same = same && TextEquals(*v, b.For.at(k++));
    if (same) {
      k = 0;
      for (QString* v : vars) {
        const QString& bound = b.Args.at(k++);
        if (!IsSameText(*v, bound)) *v = bound;
      }
      // Comparing data pointers tells whether the list already shares the stored one, without
      // comparing its texts.
      if (rec.Args.constData() != b.Args.constData() || rec.Args.size() != b.Args.size()) rec.Args = b.Args;
      if (!IsSameText(rec.Verb, b.Verb)) rec.Verb = b.Verb;
      return;
    }
  }
  QStringList list;
  for (QString* v : vars) list << *v;
  BindParticles(rec, list);
  int k = 0;
  for (QString* v : vars) *v = list[k++];
}

// The binding's stamp is taken only if the record still holds exactly the texts of that binding.
// Otherwise the stamp is all ones, a value the counter does not reach in practice.
void BoundTexts::Take(const StatementRecord& rec) {
  work = rec.WorkText;
  wo = rec.WoArg;
  he = rec.HeArg;
  verb = rec.Verb;
  args = rec.Args;
  const BindingForm& b = rec.Forms().Bound();
  const bool asBound = IsSameText(b.Work, work) && IsSameText(b.Wo, wo) && IsSameText(b.He, he) &&
                       IsSameText(b.Verb, verb) && b.Args.constData() == args.constData() && b.Args.size() == args.size();
  stamp = asBound ? b.Stamp : ~quint64(0);
}

QStringList BindParticleArgs(StatementRecord& rec, const QStringList& particles) {
  QStringList list = particles;
  BindParticles(rec, list);
  return list;
}

// Reads the marks an earlier binding left in WorkText and leaves the record unchanged. Arguments
// come back untrimmed, unlike those from BindParticles.
void ParticleArgsFromMarks(const StatementRecord& rec, QStringList& particles) {
  QStringList pieces = rec.WorkText.split(Mark());
  QVector<bool> filled(particles.size(), false);
  for (int i = 1; i < pieces.size() - 1; i += 2)
    for (int k = 0; k < particles.size(); ++k) {
      QString entry = particles[k] == QStringLiteral("に") ? QStringLiteral("へ") : particles[k];
      if (!filled[k] && entry == pieces[i]) {
        particles[k] = pieces[i - 1];
        filled[k] = true;
      }
    }
  for (int k = 0; k < particles.size(); ++k)
    if (!filled[k]) particles[k].clear();
}

// Splits at every top-level "," (outside （…）「…」［…］); n separators give n + 1 pieces.
static QStringList SplitAtTopLevelCommas(const QString& text) {
  QStringList out;
  int from = 0;
  for (;;) {
    // The separator position is 1-based with 0 for none, so it doubles as the 0-based start of the
    // next piece: in 「ａ,ｂ」 it is 2, giving ａ and then ｂ.
    int sep = NextSeparator(text, from, false);
    if (sep == 0) break;
    out << text.mid(from, sep - 1 - from);
    from = sep;
  }
  out << text.mid(from);
  return out;
}

// Returns one trimmed argument for each particle of the entry, in its order, or the positional
// pieces when too few particles were found. The positional case also normalizes the separators in
// the caller's `argText`.
QStringList BindUserArgs(QString& argText, const xxCmdData& entry) {
  const QStringList joshi = entry.Joshi();
  if (joshi.isEmpty()) Fail(QStringLiteral("no particles"));
  QString work = argText;
  int marks = 0;
  for (const QString& p : joshi) {
    if (p.isEmpty()) continue;
    QString written = p;
    int pos = FindParticle(work, p);
    // 「に」 binds as 「へ」: a parameter of either is given by either
    if (p == QStringLiteral("へ") || p == QStringLiteral("に")) {
      QString other = p == QStringLiteral("へ") ? QStringLiteral("に") : QStringLiteral("へ");
      int alt = FindParticle(work, other);
      // The later of the two spellings wins, and the one actually written is marked so that its
      // own length is replaced.
      if (alt > pos) {
        pos = alt;
        written = other;
      }
    }
    if (pos == 0) continue;
    int at = pos - 1;
    work = work.left(at) + Mark() + written + Mark() + work.mid(at + written.size());
    marks += 2;
  }
  // Each bound particle adds two marks, so a Flags of 2 asks for at least one particle, and 0
  // never falls back to positions.
  if (marks < entry.Flags) {
    NormalizeSeparatorsOutside(argText);
    return SplitAtTopLevelCommas(argText);
  }
  // Commas after a particle are still in place at this point, and are dropped here before the
  // split.
  work.replace(QString(Mark()) + u'、', QString(Mark()));
  QStringList pieces = work.split(Mark());
  QStringList result;
  QVector<bool> filled(joshi.size(), false);
  for (int k = 0; k < joshi.size(); ++k) result << QString();
  for (int i = 1; i < pieces.size() - 1; i += 2)
    for (int k = 0; k < joshi.size(); ++k)
      if (!filled[k] && SameParticle(joshi[k], pieces[i])) {
        result[k] = Trim(pieces[i - 1]);
        filled[k] = true;
      }
  return result;
}

// The assignment mark: 「は」 followed by 「、」 or a blank outside brackets, else
// the first 「＝」 (or "=") outside brackets. Returns the 0-based index and length.
static bool FindAssignmentMark(const QString& line, int& at, int& len) {
  static const QString open = QStringLiteral("（(「［"), close = QStringLiteral("）)」］");
  // both searches go forwards: one scan of the line answers each
  std::optional<BracketScan> scan;
  // The scan is built at the first candidate, so a line with no possible mark costs no bracket
  // scan. InsideAt takes a 1-based position.
  auto outside = [&](int i) {
    if (!scan) scan.emplace(line, open, close);
    return !scan->InsideAt(i + 1);
  };
  for (int i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != u'は') continue;
    QChar n = line[i + 1];
    if ((n == u'、' || n == u' ' || n == u'　') && outside(i)) {
      at = i;
      len = 2;
      return true;
    }
  }
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] != u'＝' && line[i] != u'=') continue;
    if (outside(i)) {
      at = i;
      len = 1;
      return true;
    }
  }
  return false;
}

static void ParseCommand(StatementRecord& rec) {
  QStringList particles{QStringLiteral("を"), QStringLiteral("へ"), QStringLiteral("に")};
  QStringList pieces = BindParticles(rec, particles);
  // Each bound particle adds two pieces to the single verb piece, so five pieces mean two
  // particles.
  int found = int(pieces.size() - 1) / 2;
  const QString& line = rec.LineText;
  if (found == 0) {
    // a blank inside 「…」 or brackets belongs to the argument, not to the verb
    int blank = int(InStrOutside(line, u"　", 0)) - 1;
    if (blank < 0) blank = int(InStrOutside(line, u" ", 0)) - 1;
    if (blank < 0) {
      rec.Verb = line;
    } else {
      rec.Verb = line.left(blank);
      rec.WoArg = line.mid(blank + 1);
    }
  } else if (!rec.HeArg.isEmpty() && found == 1 &&
             (line.contains(QStringLiteral("へ　")) || line.contains(QStringLiteral("へ ")))) {
    // 「右へ　90」: the verb keeps its へ
    rec.Verb = pieces[0] + QStringLiteral("へ");
    rec.WoArg = Trim(pieces[2]);
    // Returning here is enough, as this verb is built from pieces and skips the trim below.
    return;
  }
  rec.Verb = Trim(rec.Verb);
}

StatementRecord ParseStatement(const QString& line) {
  StatementRecord rec;
  if (line.isEmpty()) return rec;
  rec.LineText = line;
  rec.WorkText = line;
  if (line.startsWith(QStringLiteral("手順は　"))) {
    rec.Kind = ProcedureHead;
  } else if (line == QStringLiteral("終わり")) {
    rec.Kind = ProcedureEnd;
  } else if (line.back() == u'：') {
    rec.Kind = LabelLine;
  } else if (line.startsWith(QStringLiteral("もし　")) || line.startsWith(QStringLiteral("もし ")) ||
             line.startsWith(QStringLiteral("もし、"))) {
    rec.Kind = IfStatement;
    rec.Verb = QStringLiteral("もし");
    // The prefix is three characters in each accepted form. Testing it before 「。」 keeps an if
    // whose branches contain 「。」 as one statement.
    rec.WoArg = line.mid(3);
  } else if (InStrRevOutside(line, QStringLiteral("。"), -1) > 0) {
    rec.Kind = JoinedStatements;
  } else {
    int at = 0, len = 0;
    bool mark = FindAssignmentMark(line, at, len);
    // An を outside brackets makes the line a command even when an assignment mark is present.
    if (!mark || InStrRevOutside(line, QStringLiteral("を"), -1) > 0) {
      rec.Kind = CommandStatement;
      ParseCommand(rec);
    } else {
      rec.Verb = Trim(line.left(at));
      rec.WoArg = Trim(line.mid(at + len));
      // System settings are looked up before the の test, so a setting whose name contains の is not
      // taken for a member.
      if (xxCmdData* s = KIV().SystemSettingTable.Find(rec.Verb)) {
        rec.Kind = SettingAssignment;
        rec.SettingHandler = reinterpret_cast<SystemSettingHandler>(s->FuncPnt);
      } else if (rec.Verb.contains(u'の')) {
        rec.Kind = MemberAssignment;
      } else {
        rec.Kind = VariableAssignment;
        // A name with a bracket carries an index, so no key is prepared for it; only a plain name
        // is folded ahead of time.
        if (!rec.Verb.contains(u'（') && !rec.Verb.contains(u'(')) rec.Forms().Assignment().VerbKey = NameKey(rec.Verb);
      }
    }
  }
  return rec;
}

}  // namespace kiv
