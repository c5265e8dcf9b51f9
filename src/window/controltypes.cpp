// The lookups over the one table of object types: each reader's view of it.
#include "window/controltypes.h"

#include <algorithm>
#include <vector>

namespace kiv {

namespace {

using Rows = std::vector<const ControlType*>;

// The rows that have a word of the given kind, in their match order.
Rows ByMatchOrder(const char16_t* ControlType::*word) {
  // The member pointer picks the column; rows where it is null are left out, so the text tests
  // never meet a null word.
  Rows rows;
  for (const ControlType& t : ControlTypes())
    if (t.*word) rows.push_back(&t);
  // Rows with an equal match keep the order they have in the table: matches 2, 0, 2 become 0, 2, 2
  // with both 2s as written.
  std::stable_sort(rows.begin(), rows.end(), [](const ControlType* a, const ControlType* b) { return a->match < b->match; });
  return rows;
}

const ControlType* FirstBeginning(const Rows& rows, const char16_t* ControlType::*word, const QString& text) {
  // The first hit wins, not the longest, so a word that begins another needs the higher match.
  // Pass the same column the rows were built with.
  for (const ControlType* t : rows)
    if (text.startsWith(QStringView(t->*word))) return t;
  return nullptr;
}

}  // namespace

const ControlType* TemplateRowOf(const QString& family) {
  for (const ControlType& t : ControlTypes())
    if (!t.Runtime() && t.make && family == QLatin1String(t.control)) return &t;
  return nullptr;
}

const ControlType* RuntimeClassOf(const QString& classId) {
  for (const ControlType& t : ControlTypes())
    if (t.Runtime() && classId == QLatin1String(t.classId)) return &t;
  return nullptr;
}

const ControlType* ObjectTypeOf(const QString& name) {
  // Sorted once, at the first call; the kept pointers need the table to stay in place afterwards.
  static const Rows rows = ByMatchOrder(&ControlType::word);
  return FirstBeginning(rows, &ControlType::word, name);
}

const ControlType* LookupTypeOf(const QString& text) {
  static const Rows rows = ByMatchOrder(&ControlType::lookup);
  return FirstBeginning(rows, &ControlType::lookup, text);
}

const ControlType* ControlTypeOf(const QString& controlName, qsizetype* matched) {
  for (const ControlType& t : ControlTypes()) {
    if (!t.control) continue;
    const QLatin1String control(t.control);
    qsizetype length = 0;
    // For a run-time prefix ExLV, the name ExLV2 gives length 4. The alias is tried only after the
    // control name fails.
    if (t.Runtime() ? controlName.startsWith(control) : controlName == control) length = control.size();
    else if (t.alias && controlName.startsWith(QLatin1String(t.alias))) length = qsizetype(qstrlen(t.alias));
    else continue;
    if (matched) *matched = length;
    return &t;
  }
  // Without a hit, matched is left unwritten.
  return nullptr;
}

}  // namespace kiv
