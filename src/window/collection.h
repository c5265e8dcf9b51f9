// The registries of the object layer (CollObj, CollObAlias, WindowList,
// PluginTable …): insertion-ordered, keyed by an object name or an id, each
// entry a guarded pointer and a text. An entry whose object has gone is not
// found.
#pragma once
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv {

// The key of an object name: width folded to the full-width form (so symbols
// and half-width katakana match too), then letter case as NameKey folds it.
QString ObjectNameKey(const QString& name);

class KivCollection {
 public:
  struct Entry {
    QString name;               // the name as registered
    QPointer<QObject> target;   // the object, or none for a text entry
    bool holdsObject = false;
    QString text;               // a text kept with the entry (a registered name, a class text)
    quint64 order = 0;          // its place in insertion order
  };

  // An entry under a name key (ObjectNameKey) or an id key (IdKey).
  static QString IdKey(quint64 id) { return QString::number(id); }

  // Replaces any entry of the key; the entry moves to the end.
  void PutObject(const QString& key, const QString& name, QObject* target);
  void PutText(const QString& key, const QString& name, const QString& text);
  // Adds only when the key is free; true when added.
  bool AddText(const QString& key, const QString& name, const QString& text);
  void Remove(const QString& key);
  // The live object of the key; none when absent or gone.
  QObject* Object(const QString& key) const;
  // The entry of the key (a gone object's entry counts as absent).
  const Entry* Find(const QString& key) const;
  // The keys in insertion order (live entries only).
  QStringList Keys() const;
  void ForEach(const std::function<void(const QString& key, const Entry&)>& f) const;
  // The key of the first entry holding the object; empty when none.
  QString KeyOf(const QObject* target) const;
  void Clear();

 private:
  bool Live(const Entry& e) const { return !e.holdsObject || e.target; }
  void Put(const QString& key, Entry e);
  // the keys by their place: a key leaves without a walk through all the others
  QMap<quint64, QString> order_;
  quint64 lastOrder_ = 0;
  QHash<QString, Entry> entries_;
};

}  // namespace kiv
