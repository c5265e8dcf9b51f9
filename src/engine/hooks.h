// What the engine offers its subsystems, which it knows by no name: the hook
// lists by which they take part in a run's reset and end and in the statement
// loop's fallbacks, the questions it asks of the program objects, and the
// slots that hold each subsystem's state. app/join.cpp fills them once, at
// start-up, in the one order the engine calls them.
#pragma once
#include <QString>
#include <cstring>
#include <vector>

#include "engine/core.h"

class QObject;

namespace kiv {

// A step of a run's reset, end, pause or release: each runs on its own, and a
// failing one is skipped, not the rest.
using RunHook = void (*)();

// 「ＡのＢ」 as a command line: Ａ (head), Ｂ (part) when the verb holds the
// 「の」, else the argument after it (arg, taken) when the line does.
struct ObjectCommandText {
  QString head, part, arg;
  bool taken = false;
};
enum class Fallback { NotMine, Handled, Declined };
// A command line's owner before the command table: Handled when the hook ran
// it, Declined when it goes on to the command table without further hooks.
using ObjectCommandHook = Fallback (*)(StatementRecord& rec, ObjectCommandText& text);
// A line that neither the command table nor a procedure knows: true when the
// hook dealt with it.
using VerbHook = bool (*)(StatementRecord& rec);

// What evaluation, conditions and the host ask of the program objects.
struct ObjectQuestions {
  // The value of the object setting 「ＡのＢ」 in reference; notASetting when it names none.
  QString (*GetSetting)(QString& reference, QString& args, bool& notASetting, bool quiet) =
      [](QString&, QString&, bool& notASetting, bool) {
        notASetting = true;
        return QString();
      };
  void (*SetSetting)(const QString& target, const QString& valueText) = [](const QString&, const QString&) {};
  bool (*Exists)(const QString& name) = [](const QString&) { return false; };
  QObject* (*Find)(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo) =
      [](QString&, bool, bool, qsizetype&) -> QObject* { return nullptr; };
};

inline constexpr bool kNoStatementPoll = false;
inline constexpr int kNoEventDepth = 0;

struct SubsystemHooks {
  std::vector<RunHook> Reset;     // ResetEngine, once the program's own state is cleared
  std::vector<RunHook> RunEnd;    // a run that keeps nothing, before its EndOfRun
  std::vector<RunHook> EndOfRun;
  std::vector<RunHook> Pause;     // DoPause, once the host has heard of the pause
  std::vector<RunHook> Release;   // ReleaseEngineState
  std::vector<ObjectCommandHook> ObjectCommands;  // before the command table
  std::vector<VerbHook> LastVerbs;                // when nothing else knows the line
  // Run before every statement while *PollDue is set (a medium that repeats):
  // the loop reads one flag, as it would its own.
  const bool* PollDue = &kNoStatementPoll;
  RunHook Poll = nullptr;
  // Event procedures running, nested: the queue frees deferred objects only outside them.
  const int* EventDepth = &kNoEventDepth;
  ObjectQuestions Objects;
};

// The subsystems' states, owned by the engine object: one of each kind, made
// at start-up (or on first use, for the few without an order of their own) and
// freed in the reverse order of their making.
class SubsystemSlots {
 public:
  SubsystemSlots() = default;
  SubsystemSlots(const SubsystemSlots&) = delete;
  SubsystemSlots& operator=(const SubsystemSlots&) = delete;
  ~SubsystemSlots() {
    while (!slots_.empty()) {
      const Slot last = slots_.back();
      slots_.pop_back();
      last.free(last.state);
    }
  }
  void* Find(const char* name) const {
    for (const Slot& s : slots_)
      if (std::strcmp(s.name, name) == 0) return s.state;
    return nullptr;
  }
  void* Add(const char* name, void* state, void (*free)(void*)) {
    slots_.push_back(Slot{name, state, free});
    return state;
  }

 private:
  struct Slot {
    const char* name;
    void* state;
    void (*free)(void*);
  };
  std::vector<Slot> slots_;
};

}  // namespace kiv
