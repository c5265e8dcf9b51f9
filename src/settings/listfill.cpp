#include "settings/listfill.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "engine/core.h"
#include "window/kivobject.h"

namespace kiv {

// The enabled state the program gave the list is its own: filling leaves it.
void FillListItems(KivObject* list, const QStringList& texts, bool clear) {
  QWidget* w = list ? list->Widget() : nullptr;
  if (auto* box = qobject_cast<QListWidget*>(w)) {
    if (clear) box->clear();
    box->addItems(texts);
    return;
  }
  auto* combo = qobject_cast<QComboBox*>(w);
  if (!combo) Fail(QStringLiteral("no list"));
  // adding selects nothing: a combo box that had no choice keeps none, and no change is reported
  const QSignalBlocker quiet(combo);
  const bool none = clear || combo->currentIndex() < 0;
  const QString typed = combo->isEditable() && !clear ? combo->currentText() : QString();
  if (clear) combo->clear();
  combo->addItems(texts);
  if (!none) return;
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(typed);
}

}  // namespace kiv
