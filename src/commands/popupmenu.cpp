// ポップアップメニュー: one of the window's menus, popped up at the mouse or
// at a screen point.
#include <QCursor>

#include "commands/windowcmds.h"
#include "engine/argsplit.h"
#include "engine/errors.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "menus/menus.h"
#include "platform/dialogs.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

KivMenuEntryObject* EntryByText(const QList<KivMenuEntryObject*>& entries, const QString& text) {
  for (KivMenuEntryObject* e : entries)
    if (e->Text == text) return e;
  return nullptr;
}

bool Within(const KivMenuEntryObject* entry, const KivMenuEntryObject* popup) {
  for (const KivMenuEntryObject* p = entry->Parent; p; p = p->Parent)
    if (p == popup) return true;
  return false;
}

// Nobody is there to choose: the next answer names the entry chosen, and
// none or the empty text closes the menu.
void ChooseHeadless(KivWindow* window, const QList<KivMenuEntryObject*>& entries, KivMenuEntryObject* popup) {
  const QString caption = TakeAnswer().value_or(QString());
  if (caption.isEmpty()) return;
  for (KivMenuEntryObject* e : entries) {
    if (e->Text != caption || !Within(e, popup) || !e->Enable || !e->Visible || e->hWnd != 0) continue;
    e->CallEvent(window);
    return;
  }
}

}  // namespace

void CmdPopupMenu(StatementRecord& rec) {
  QPoint at = QCursor::pos();
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  if (!de.isEmpty()) {
    qint32 x = at.x(), y = at.y();
    SplitArgs(de, true, {x, y});
    at = QPoint(x, y);
  }
  const QString caption = StripPairOf(rec.WoArg, u'「', u'」');
  QPointer<KivWindow> window = CurrentWindowOrMain();
  const QList<KivMenuEntryObject*> entries = MenuEntries(window);
  QPointer<KivMenuEntryObject> entry = EntryByText(entries, caption);
  if (!entry) {
    RaiseError(108, IconInformation, caption);
    return;
  }
  PrepareFormMenu(window);
  if (!window || !entry || entry->hWnd == 0 || !entry->Popup()) return;
  if (IsHeadless()) {
    ChooseHeadless(window, entries, entry);
    return;
  }
  // a chosen entry's action runs its click procedure on the window
  entry->Popup()->exec(at);
}

}  // namespace kiv
