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
  QStringList args;
  // the stamp of the forms' binding when the record held its texts as bound
  // (otherwise none, never held): a later binding gives the forms a new stamp
  quint64 stamp = ~quint64(0);
  void Take(const StatementRecord& rec);
  // asked at every execution of a command that keeps what it derived
  bool HeldBy(const StatementRecord& rec) const {
    return rec.Forms().Bound().Stamp == stamp && IsSameText(rec.WorkText, work) && IsSameText(rec.WoArg, wo) &&
           IsSameText(rec.HeArg, he) && IsSameText(rec.Verb, verb) && rec.Args.constData() == args.constData() &&
           rec.Args.size() == args.size();
  }
};

// --- running
void RunStatements(QVector<StatementRecord>& records);
void ExecuteStatement(StatementRecord& rec);
// The module being executed.
ModuleRecord& CurrentModuleRecord();

}  // namespace kiv
