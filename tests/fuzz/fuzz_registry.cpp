// The registry store's file: every key of every root walked, each value read,
// then one value written (the file rewritten) and the walk repeated.
#include "fuzzhost.h"
#include "platform/registry.h"

namespace {

// Visits a key, reads its values, then descends into its subkeys, depth first. The budget is
// passed by reference, so it is shared by the whole walk, not by one branch.
void Walk(kiv::RegistryStore& store, int root, const QString& key, int depth, int& budget) {
  // Depths 0 to 6 are visited, seven levels at most; a key that is too deep costs no budget.
  if (depth > 6 || --budget < 0) return;
  QStringList names;
  if (store.ValueNames(root, key, names))
    for (const QString& name : names) {
      kiv::RegValueData value;
      store.ReadValue(root, key, name, value);
    }
  QStringList subKeys;
  if (!store.SubKeyNames(root, key, subKeys)) return;
  // The root's key is empty, so its children get no leading backslash: "Software" first, then
  // "Software\Fuzz".
  for (const QString& sub : subKeys) Walk(store, root, key.isEmpty() ? sub : key + u'\\' + sub, depth + 1, budget);
}

void WalkAll(kiv::RegistryStore& store) {
  // One budget for all roots: a root with 500 keys leaves nothing for those after it.
  int budget = 500;
  for (int root = kiv::RegClassesRoot; root <= kiv::RegDynData; ++root) Walk(store, root, QString(), 0, budget);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzhost::PutFile(QStringLiteral("input.reg"), fuzzhost::Bytes(data, size));
  kiv::RegistryStore store(path);
  WalkAll(store);
  // Length 5 takes in the literal's terminating zero byte.
  kiv::RegValueData value{kiv::RegTypeString, QByteArray("fuzz", 5)};
  if (store.WriteValue(kiv::RegCurrentUser, QStringLiteral("Software\\Fuzz"), QStringLiteral("v"), value)) {
    WalkAll(store);
    store.DeleteKey(kiv::RegCurrentUser, QStringLiteral("Software"), true);
  }
  return 0;
}
