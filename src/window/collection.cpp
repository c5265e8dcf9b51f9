/*
 * Stores entries by key in a hash, beside a map from a rising number to the key that gives the
 * insertion order. Put and Remove change both together, so each entry has exactly one place. An
 * entry whose object was deleted stays stored until it is replaced, removed or cleared, but Find,
 * Keys and ForEach pass over it.
 */
#include "window/collection.h"

#include "engine/text.h"
#include "platform/jpconv.h"

namespace kiv {

QString ObjectNameKey(const QString& name) { return NameKey(FullWidthOf(name)); }

void KivCollection::Put(const QString& key, Entry e) {
  // The old place must leave order_ first, or the key would be listed twice.
  Remove(key);
  e.order = ++lastOrder_;
  order_.insert(e.order, key);
  entries_.insert(key, std::move(e));
}

void KivCollection::PutObject(const QString& key, const QString& name, QObject* target) {
  Put(key, Entry{name, target, true, QString()});
}

void KivCollection::PutText(const QString& key, const QString& name, const QString& text) {
  Put(key, Entry{name, nullptr, false, text});
}

bool KivCollection::AddText(const QString& key, const QString& name, const QString& text) {
  // A key whose object has gone counts as free, and its entry is replaced.
  if (Find(key)) return false;
  PutText(key, name, text);
  return true;
}

void KivCollection::Remove(const QString& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  order_.remove(it->order);
  entries_.erase(it);
}

const KivCollection::Entry* KivCollection::Find(const QString& key) const {
  auto it = entries_.constFind(key);
  if (it == entries_.constEnd() || !Live(*it)) return nullptr;
  return &*it;
}

QObject* KivCollection::Object(const QString& key) const {
  const Entry* e = Find(key);
  return e && e->holdsObject ? e->target.data() : nullptr;
}

QStringList KivCollection::Keys() const {
  QStringList keys;
  for (const QString& k : order_)
    if (Live(entries_.value(k))) keys << k;
  return keys;
}

void KivCollection::ForEach(const std::function<void(const QString&, const Entry&)>& f) const {
  const QStringList keys = Keys();  // f may change the collection
  // Looked up again, since an earlier call of f may have removed the entry.
  for (const QString& k : keys)
    if (const Entry* e = Find(k)) f(k, *e);
}

QString KivCollection::KeyOf(const QObject* target) const {
  for (const QString& k : order_) {
    auto it = entries_.constFind(k);
    if (it != entries_.constEnd() && it->holdsObject && it->target == target) return k;
  }
  return QString();
}

void KivCollection::Clear() {
  order_.clear();
  entries_.clear();
}

}  // namespace kiv
