#include "engine/restext.h"
#include "engine/subsystems.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/text.h"

// The tables live in a static library, whose resource object the linker drops
// unless something names its initialiser; that name must be outside any namespace.
static void RegisterTableResources() { Q_INIT_RESOURCE(resources); }

namespace kiv {

ResourceState& ResTextState() { return KIV_SUBSYSTEM_STATE(ResourceState); }

// A line without "=" is no line of the table; the first line of a name counts
// (さくら is in 206 twice).
static ResourceTable ParseTable(const QString& text) {
  ResourceTable table;
  const QStringList lines = text.split(u'\n');
  for (QString line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    QString name = line.left(eq);
    QString key = NameKey(name);
    if (!table.FirstLine.contains(key)) table.FirstLine.insert(key, int(table.Lines.size()));
    table.Lines.push_back({std::move(name), line.mid(eq + 1)});
  }
  return table;
}

const ResourceTable& LoadResTable(int id) {
  auto& cache = ResTextState().Cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  static const bool registered = (RegisterTableResources(), true);
  (void)registered;
  QString text;
  QFile file(QStringLiteral(":/tables/%1.txt").arg(id));
  if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
  return cache.emplace(id, ParseTable(text)).first->second;
}

static const QString* FindResValue(int id, const QString& name) {
  const ResourceTable& table = LoadResTable(id);
  auto it = table.FirstLine.constFind(NameKey(name));
  return it == table.FirstLine.constEnd() ? nullptr : &table.Lines[*it].second;
}

QString GetResText(int id, const QString& name) {
  const QString* value = FindResValue(id, name);
  return value ? *value : QString();
}

int GetResNumber(int id, const QString& name) {
  const QString* value = FindResValue(id, name);
  if (!value) return -1;
  bool ok = false;
  double d = Trim(*value).toDouble(&ok);
  constexpr double lo = double(std::numeric_limits<int>::min()) - 0.5;
  constexpr double hi = double(std::numeric_limits<int>::max()) + 0.5;
  if (!ok || !(d >= lo && d < hi)) return 0;
  return int(std::nearbyint(d));  // halves to even
}

namespace {
// Puts a table's names in place of the ConstantTable and gives the kept one back
// however the evaluation ends.
class ConstantTableSwap {
 public:
  explicit ConstantTableSwap(std::unique_ptr<NameTable> names)
      : kept_(std::move(KIV().ConstantTable)) {
    KIV().ConstantTable = std::move(names);
  }
  ~ConstantTableSwap() { KIV().ConstantTable = std::move(kept_); }
  ConstantTableSwap(const ConstantTableSwap&) = delete;
  ConstantTableSwap& operator=(const ConstantTableSwap&) = delete;

 private:
  std::unique_ptr<NameTable> kept_;
};
}  // namespace

QString EvalWithResNames(int id, QString& expression) {
  auto names = std::make_unique<NameTable>();
  for (const auto& [name, value] : LoadResTable(id).Lines) {
    xxCmdData entry;
    entry.Name = name;
    entry.Value = value;
    names->Add(entry);  // refuses a name already present: the first line wins
  }
  ConstantTableSwap swap(std::move(names));
  return EvalValue(expression);
}

void InitHandleTexts() { ResTextState().HandleTexts.clear(); }

QString GetHandleText(qint64 handle) { return ResTextState().HandleTexts.value(handle); }

void SetHandleText(qint64 handle, const QString& text) { ResTextState().HandleTexts.insert(handle, text); }

}  // namespace kiv
