// The program model and the name tables: what every handler and subsystem sees.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/shared.h"
#include "engine/text.h"
#include "engine/value.h"

namespace kiv {

struct StatementRecord;
struct EngineContext;
class LineIndex;

// Handler contracts of the name tables.
using CommandHandler = void (*)(StatementRecord& rec);
// result: the function's value; args: the arguments joined by "," in the order
// of the registered particles (the handler may rewrite it).
using FunctionHandler = void (*)(QString& result, QString& args);
using SystemSettingHandler = void (*)(StatementRecord& rec);

enum StatementKind : int {
  CommandStatement = 0,
  VariableAssignment = 1,
  SettingAssignment = 2,
  MemberAssignment = 3,
  IfStatement = 4,
  JoinedStatements = 5,
  ProcedureHead = 6,
  ProcedureEnd = 7,
  LabelLine = 8,
  ProcedureCallByLine = 9,
  ProcedureCallByVerb = 10,
};

// A remembered variable lookup, on two levels: the whole answer, valid while
// no table changed at all and the same locals and module are active; and the
// answer of the file and global scopes alone, valid while those two tables
// keep their stamps (calls change the tables of locals all the time).
struct VarCache {
  unsigned generation = ~0u;
  const void* locals = nullptr;
  int module = -1;
  struct xxCmdData* var = nullptr;
  const void* file = nullptr;
  unsigned fileStamp = ~0u;
  unsigned globalStamp = ~0u;
  struct xxCmdData* scoped = nullptr;
  int localSlot = -1;  // where the name was last found among the locals
  unsigned layout = 0;  // the locals' layout when it was found, or found absent, there
};

// The forms of a line: what its executions learn beside its texts. They are
// shared by every copy of the line's record (a nested execution runs on one). A
// part of the forms belongs to one kind of statement and is made when a line
// of that kind first needs it, so a line holds only the parts of what it is;
// each part says how long it stays good.

// What the loop scans know of Verb (a 繰り返 line, its end, inline …), good
// while Verb is the text Of. Every line has it: the scans ask each line they pass.
struct LoopForm {
  QString Of;
  int Marks = 0;
};

// A variable assignment 「Ａは　…」.
struct AssignmentForm {
  QString VerbKey;  // the variable's key, folded once at parse time; empty for Ａ（…）
  VarCache Target;  // the variable the assignment wrote last
  Shared<const void> ValueShape;  // the evaluator's shape of WoArg, good while
  QString ValueShapeOf;           // WoArg is this text
};

// A command's last particle binding: binding the same particles on the same
// texts again gives the same result.
struct BindingForm {
  QStringList For, Args, Pieces;  // the particles asked, their arguments, the pieces of Work
  QString Work, Verb, Wo, He;     // the record's texts as bound
  quint64 Stamp = 0;  // new with every binding written here, unique among all forms
  // The command that, once its particles bound, reads the record's texts and
  // never rewrites them: an execution of the line begun while another is under
  // way runs in the line's own record, without a copy.
  CommandHandler KeepsTextsFor = nullptr;
};

// もし: the parts of the line (condition, what runs), good while WoArg is the
// text Of they were found in.
struct ConditionForm {
  Shared<const void> Parts;
  QString Of;
};

struct StatementForms {
  LoopForm Loop;
  // the parts of the kinds, each made at first use
  AssignmentForm& Assignment() { return assignment_ ? *assignment_ : Made(assignment_); }
  BindingForm& Binding() { return binding_ ? *binding_ : Made(binding_); }
  ConditionForm& Condition() { return condition_ ? *condition_ : Made(condition_); }
  // the last binding, or an empty one (stamp 0) before the first
  const BindingForm& Bound() const { return binding_ ? *binding_ : NoBinding(); }
  // 抜ける: its plan (what its particles bound and what that names), good
  // while the record holds the texts of that binding (see control.cpp)
  Shared<const void> ExitForm;
  // a procedure call statement: the procedure its name found and how the
  // arguments bound (see procedures.cpp)
  Shared<void> CallForm;

 private:
  template <class T>
  [[gnu::noinline]] static T& Made(std::unique_ptr<T>& part) {
    part = std::make_unique<T>();
    return *part;
  }
  [[gnu::cold]] static const BindingForm& NoBinding();
  std::unique_ptr<AssignmentForm> assignment_;
  std::unique_ptr<BindingForm> binding_;
  std::unique_ptr<ConditionForm> condition_;
};

struct StatementRecord {
  int Kind = CommandStatement;
  CommandHandler Handler = nullptr;             // command: cached after first lookup
  SystemSettingHandler SettingHandler = nullptr; // setting assignment: set by the parser
  QString LineText;
  QString WorkText;
  QStringList Args;
  QString Verb;
  QString WoArg;
  QString HeArg;
  QString Extra;

  // The forms this record shares with the line's other executions (made at
  // first use; a copy of the record shares them).
  [[gnu::always_inline]] StatementForms& Forms() const {
    if (!forms_) [[unlikely]]
      MakeForms();
    return *forms_.get();
  }

  // An execution of this line is in progress. A copy of the record is a new
  // record: it is not executing.
  struct RunMark {
    bool on = false;
    RunMark() = default;
    RunMark(const RunMark&) {}
    RunMark& operator=(const RunMark&) { return *this; }
  } Running;

  // What an execution on a copy of this line learned beside the shared forms:
  // its kind and handler. The texts and their binding stay the line's own,
  // since the line's own execution may be under way with them.
  void LearnFrom(const StatementRecord& run) {
    Kind = run.Kind;
    if (run.Handler) Handler = run.Handler;
    if (run.SettingHandler) SettingHandler = run.SettingHandler;
  }

 private:
  [[gnu::noinline]] void MakeForms() const { forms_ = MakeShared<StatementForms>(); }
  mutable Shared<StatementForms> forms_;
};

// One entry of a name table: a command, function, setting, procedure or variable.
struct xxCmdData {
  QString Name;
  int Num = 0;        // procedures: module index
  int Flags = 0;      // commands, functions, settings: argument count
  void* FuncPnt = nullptr;  // the handler (commands, functions, settings)
  int FirstLine = 0;  // procedures: index of the first body line
  // procedures: parameter text; variables, constants, collections: the value
  KivValue Value;
  QStringList JoshiList;

  QStringList Joshi() const { return JoshiList; }
  // The value as text.
  const QString& Text() const { return Value.Text(); }
  // A fresh entry of the same name: the frame of the next call of a procedure
  // reuses its parameters' entries. Cheaper than making the entry anew, since a
  // parameter mostly holds a number or one text.
  void BlankKeepingName() {
    Num = Flags = FirstLine = 0;
    FuncPnt = nullptr;
    Value.clear();
    if (!JoshiList.isEmpty()) JoshiList = QStringList();
  }
  // The list is joined with "," and split again, so "を,で" becomes two entries.
  void SetJoshi(const QStringList& list) {
    QString joined = list.join(u',');
    JoshiList = joined.isEmpty() ? QStringList() : joined.split(u',');
  }
};

// A name-keyed collection that keeps insertion order; keys compare through NameKey.
class NameTable {
 public:
  // The stamps tables take: every change of any table takes a new one, so a
  // table's stamp names one state of one table.
  static inline unsigned Generation = 0;
  NameTable() { version_ = ++Generation; }
  ~NameTable() { ++Generation; }
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // The stamp of this table's present entries: a remembered entry pointer is
  // good while it is unchanged.
  unsigned Version() const { return version_; }
  // A stamp its keys have in common with every table given the same one (a
  // procedure's frame holding exactly its parameters, in order); 0 for none.
  // Any change of the keys takes it away.
  unsigned Layout() const { return layout_; }
  void SetLayout(unsigned layout) { layout_ = layout; }

  // Returns false when the name is already present.
  bool Add(const xxCmdData& entry) { return AddKeyed(NameKey(entry.Name), entry); }
  // Add with the name's key already folded.
  bool AddKeyed(const QString& key, const xxCmdData& entry) {
    if (IndexOf(key) >= 0) return false;
    version_ = ++Generation;
    layout_ = 0;
    keys_.push_back(key);
    entries_.push_back(std::make_unique<xxCmdData>(entry));
    if (!index_.isEmpty() || keys_.size() > kLinear) index_.insert(key, int(entries_.size()) - 1);
    if (keys_.size() == kLinear + 1) Reindex();
    return true;
  }
  xxCmdData* Find(const QString& name) const { return FindKey(NameKey(name)); }
  // Lookup by a key already folded with NameKey (the evaluator caches keys).
  xxCmdData* FindKey(const QString& key) const {
    int at = IndexOf(key);
    return at < 0 ? nullptr : entries_[size_t(at)].get();
  }
  // The entry at a slot when it has that key, else null.
  xxCmdData* AtSlotWithKey(int slot, const QString& key) const {
    if (slot < 0 || size_t(slot) >= keys_.size() || !SameKey(keys_[size_t(slot)], key)) return nullptr;
    return entries_[size_t(slot)].get();
  }
  // FindKey that tries the remembered slot first (keys are unique: a slot that
  // holds the key is the answer) and remembers where the key was found.
  xxCmdData* FindKeyAt(const QString& key, int& slot) const {
    if (slot < 0 || size_t(slot) >= keys_.size() || !SameKey(keys_[size_t(slot)], key)) {
      slot = IndexOf(key);
      if (slot < 0) return nullptr;
    }
    return entries_[size_t(slot)].get();
  }
  bool Remove(const QString& name) {
    int at = IndexOf(NameKey(name));
    if (at < 0) return false;
    version_ = ++Generation;
    layout_ = 0;
    entries_.erase(entries_.begin() + at);
    keys_.erase(keys_.begin() + at);
    Reindex();
    return true;
  }
  // Adds a fresh entry of that key and name and returns it; null when the key
  // is already present. Entries of a recycled table are reused.
  xxCmdData* AddNew(const QString& key, const QString& name) {
    if (IndexOf(key) >= 0) return nullptr;
    version_ = ++Generation;
    layout_ = 0;
    keys_.push_back(key);
    if (spares_.empty()) {
      entries_.push_back(std::make_unique<xxCmdData>());
    } else {
      entries_.push_back(std::move(spares_.back()));
      spares_.pop_back();
    }
    xxCmdData& fresh = *entries_.back();
    fresh.Name = name;
    if (!index_.isEmpty() || keys_.size() > kLinear) index_.insert(key, int(entries_.size()) - 1);
    if (keys_.size() == kLinear + 1) Reindex();
    return &fresh;
  }
  // Empties the table, keeping its entries (blanked) for the next AddNew.
  void Recycle() {
    version_ = ++Generation;
    layout_ = 0;
    for (auto& en : entries_) {
      if (spares_.size() >= kLinear) continue;
      // blanked in place: cheaper than assigning a blank entry
      std::destroy_at(en.get());
      std::construct_at(en.get());
      spares_.push_back(std::move(en));
    }
    entries_.clear();
    keys_.clear();
    index_.clear();
  }
  // Blanks every entry in place, keeping its key and name: a table used again
  // for the same names needs no entries made anew. Every entry stays where it
  // was under its key, so a remembered lookup in this table stays good and the
  // stamps are kept.
  void BlankEntries() {
    for (auto& en : entries_) en->BlankKeepingName();
  }
  // The key at a slot is that very text (shares its buffer).
  bool KeyIsSameText(int slot, const QString& key) const {
    const QString& k = keys_[size_t(slot)];
    return k.constData() == key.constData() && k.size() == key.size();
  }
  // Replaces this table's entries by copies of another's.
  void CopyFrom(const NameTable& other) {
    clear();
    for (size_t i = 0; i < other.entries_.size(); ++i) AddKeyed(other.keys_[i], *other.entries_[i]);
  }
  int size() const { return int(entries_.size()); }
  xxCmdData& at(int i) const { return *entries_[size_t(i)]; }
  void clear() {
    version_ = ++Generation;
    layout_ = 0;
    entries_.clear();
    keys_.clear();
    index_.clear();
  }
  template <class F> void ForEach(F f) const { for (auto& e : entries_) f(*e); }

 private:
  // Small tables (a procedure's locals) are searched in order; larger ones
  // through a hash index.
  static constexpr size_t kLinear = 8;
  // Names are short: the characters are compared in place.
  static bool SameKey(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    if (n != b.size()) return false;
    const QChar *p = a.constData(), *q = b.constData();
    if (p == q) return true;
    for (qsizetype i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
  __attribute__((always_inline)) int IndexOf(const QString& key) const {
    if (keys_.size() <= kLinear) {
      for (size_t i = 0; i < keys_.size(); ++i)
        if (SameKey(keys_[i], key)) return int(i);
      return -1;
    }
    return IndexOfHashed(key);
  }
  int IndexOfHashed(const QString& key) const {
    auto it = index_.constFind(key);
    return it == index_.constEnd() ? -1 : *it;
  }
  void Reindex() {
    index_.clear();
    if (keys_.size() <= kLinear) return;
    for (size_t i = 0; i < keys_.size(); ++i) index_.insert(keys_[i], int(i));
  }

  std::vector<std::unique_ptr<xxCmdData>> entries_;
  std::vector<std::unique_ptr<xxCmdData>> spares_;
  std::vector<QString> keys_;
  QHash<QString, int> index_;
  unsigned version_ = 0;
  unsigned layout_ = 0;
};

struct ModuleRecord {
  QVector<StatementRecord> Lines;
  QString SourceName;
  QVector<short> BlockDepth;
  QVector<bool> BlockCounted;
  Shared<NameTable> FileVariables;  // made on first use
};

// The loaded modules. Runners hold references to a module while its lines run,
// and statements may load further modules meanwhile (参照, 日本語処理): adding
// at the end never moves the modules already there.
class ModuleList {
 public:
  ModuleList() = default;
  ModuleList(const ModuleList&) = delete;  // the addresses belong to this list's deque
  ModuleList& operator=(const ModuleList&) = delete;
  ModuleList(ModuleList&&) = default;
  ModuleList& operator=(ModuleList&&) = default;
  qsizetype size() const { return qsizetype(at_.size()); }
  bool isEmpty() const { return at_.empty(); }
  // every statement and variable lookup asks for its module: found through
  // the list of addresses, not the deque's blocks
  ModuleRecord& operator[](qsizetype i) { return *at_[size_t(i)]; }
  const ModuleRecord& operator[](qsizetype i) const { return *at_[size_t(i)]; }
  void push_back(ModuleRecord m) {
    items_.push_back(std::move(m));
    at_.push_back(&items_.back());
  }
  void removeLast() {
    items_.pop_back();
    at_.pop_back();
  }
  void clear() {
    items_.clear();
    at_.clear();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::deque<ModuleRecord> items_;
  std::vector<ModuleRecord*> at_;
};

class KIVEngine;
struct EngineContext {
  KIVEngine* Engine = nullptr;
  ModuleList Modules;
};

// The engine's own failure type: a failing step throws it, the step's runner
// swallows it ("a failing step is skipped").
struct EngineFailure : std::exception {
  enum Kind { General, Overflow } kind = General;
  QString what_text;
  // The failure number a caller looks at (438: no such member or setting, 340:
  // the control is gone); 0 for the rest.
  int number = 0;
  explicit EngineFailure(QString t = QString(), Kind k = General) : kind(k), what_text(std::move(t)) {}
  const char* what() const noexcept override { return "engine failure"; }
};
[[noreturn]] inline void Fail(const QString& why = QString()) { throw EngineFailure(why); }
[[noreturn]] inline void FailNumber(int number, const QString& why = QString()) {
  EngineFailure f(why);
  f.number = number;
  throw f;
}
[[noreturn]] inline void FailOverflow() { throw EngineFailure(QStringLiteral("overflow"), EngineFailure::Overflow); }

// Runs one step; a failure of the engine's own kind (or any C++ exception) is
// swallowed. Returns true when the step completed.
template <class F> bool SkipFailure(F&& step) {
  try {
    step();
    return true;
  } catch (const EngineFailure&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kiv
