// Program preparation, statement parsing and the statement loop.
#pragma once
#include <QString>
#include <QStringList>

#include "engine/core.h"

namespace kiv {

// --- preparation
QVector<StatementRecord> PrepareProgram(const QString& program);
void CleanLines(QStringList& lines);
void PrepareBlocks(ModuleRecord& module);
bool PairIfBlocks(ModuleRecord& module, int first, int last, bool inside);
int AppendModule(EngineContext& ctx, const QVector<StatementRecord>& lines);

// --- parsing and binding
StatementRecord ParseStatement(const QString& line);
QStringList BindParticles(StatementRecord& rec, QStringList& particles);
// Each element holds a particle on entry and that particle's argument on return.
void BindParticlesVar(StatementRecord& rec, std::initializer_list<QString*> vars);
QStringList BindParticleArgs(StatementRecord& rec, const QStringList& particles);
void ParticleArgsFromMarks(const StatementRecord& rec, QStringList& particles);
QStringList BindUserArgs(QString& argText, const xxCmdData& entry);
// The texts of a record after a particle binding. While the record still holds
// these very texts, binding it again gives what that binding gave, so a
// command may keep what it derived from the binding.
struct BoundTexts {
  QString work, wo, he, verb;
  QStringList args, boundFor;
  void Take(const StatementRecord& rec);
  // asked at every execution of a command that keeps what it derived
  bool HeldBy(const StatementRecord& rec) const {
    auto same = [](const QStringList& a, const QStringList& b) {
      return a.constData() == b.constData() && a.size() == b.size();
    };
    const StatementForms& f = rec.Forms();
    return IsSameText(rec.WorkText, work) && IsSameText(f.BoundWork, work) && IsSameText(rec.WoArg, wo) &&
           IsSameText(f.BoundWo, wo) && IsSameText(rec.HeArg, he) && IsSameText(f.BoundHe, he) &&
           IsSameText(rec.Verb, verb) && IsSameText(f.BoundVerb, verb) && same(rec.Args, args) &&
           same(f.BoundArgs, args) && same(f.BoundFor, boundFor);
  }
};

// --- running
void RunStatements(QVector<StatementRecord>& records);
void ExecuteStatement(StatementRecord& rec);
// The module being executed.
ModuleRecord& CurrentModuleRecord();

}  // namespace kiv
