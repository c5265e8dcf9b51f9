// Menu building: 「メニュー…」 opens a top-level menu on CurrentWindow's bar,
// 「サブメニュー…」 adds items, separators and nested popups under the popup
// opened last, or closes popups ("<").
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/subsystems.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "menus/menus.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

constexpr int kFirstMenuId = 20480;

quint64 NewHandle() { return ++KIV().NextObjectId; }

KivWindow* BuildWindow() {
  KivWindow* w = KIV().CurrentWindow.data();
  if (!w) Fail(QStringLiteral("no window"));
  return w;
}

// The entry joins MenuInfo under its command id, the next one of its window.
void Register(KivWindow* w, KivMenuEntryObject* entry) {
  entry->MenuID = kFirstMenuId + w->MenuCount++;
  w->MenuInfo.PutObject(QString::number(entry->MenuID), entry->TreePath, entry);
}

// A click reaches the entry only through the hooked window, as a menu command.
void ConnectClick(QAction* action, KivWindow* w, KivMenuEntryObject* entry) {
  QPointer<KivWindow> window(w);
  QPointer<KivMenuEntryObject> self(entry);
  QObject::connect(action, &QAction::triggered, entry, [window, self] {
    if (!window || !self) return;
    self->Apply();  // Qt toggled a checkable action: the program's Check stands
    if (window->Hooked) RunMenuCommand(self->MenuID, window);
  });
}

QString JoinedPath(const QStringList& names) { return names.join(QStringLiteral("の")); }

void Push(MenuBuildStateRecord& s, KivMenuEntryObject* entry) {
  if (s.BuildLevel >= 0 && s.BuildLevel <= 50) s.ParentStack[size_t(s.BuildLevel)] = entry;
}

KivMenuEntryObject* AddPopup(KivWindow* w, const QString& caption, const QString& alias) {
  MenuBuildStateRecord& s = MenuBuildState();
  KivMenuEntryObject* parent = s.Slot(s.BuildLevel - 1);
  QMenu* popup = new QMenu(caption, parent && parent->Popup() ? static_cast<QWidget*>(parent->Popup()) : w);
  s.PathStack << (alias.isEmpty() ? caption : alias);
  auto* entry = new KivMenuEntryObject(popup->menuAction(), popup, w);
  entry->hWnd = NewHandle();
  entry->MenuLevel = s.BuildLevel;
  entry->Parent = parent;
  entry->Text = entry->Caption = caption;
  entry->TreePath = JoinedPath(s.PathStack);
  if (parent && parent->Popup()) parent->Popup()->addMenu(popup);
  Register(w, entry);
  Push(s, entry);
  ++s.BuildLevel;
  return entry;
}

KivMenuEntryObject* AddItem(KivWindow* w, const QString& value, const QString& alias) {
  MenuBuildStateRecord& s = MenuBuildState();
  KivMenuEntryObject* parent = s.Slot(s.BuildLevel - 1);
  QMenu* holder = parent ? parent->Popup() : nullptr;
  // an entry in no menu still belongs to its window, which frees it
  auto* action = new QAction(value, holder ? static_cast<QObject*>(holder) : w);
  action->setSeparator(value == QLatin1String("-"));
  auto* entry = new KivMenuEntryObject(action, nullptr, w);
  entry->MenuLevel = s.BuildLevel;
  entry->Parent = parent;
  entry->Caption = value;
  entry->Text = value.section(u'\t', 0, 0);
  entry->TreePath = JoinedPath(s.PathStack) + QStringLiteral("の") + (alias.isEmpty() ? entry->Text : alias);
  if (holder) holder->addAction(action);
  Register(w, entry);
  ConnectClick(action, w, entry);
  return entry;
}

// "<" closes as many levels as its first character occurs; the menu's own name stays.
void ClosePopups(const QString& text) {
  MenuBuildStateRecord& s = MenuBuildState();
  const qsizetype n = text.count(text.at(0));
  s.BuildLevel -= int(n);
  for (qsizetype i = 0; i < n && s.PathStack.size() > 1; ++i) s.PathStack.removeLast();
}

}  // namespace

KivMenuEntryObject::KivMenuEntryObject(QAction* action, QMenu* popup, KivWindow* window)
    : KivObject(action, QString(), 0, window), action_(action), popup_(popup) {}

MenuBuildStateRecord& MenuBuildState() { return KIV_SUBSYSTEM_STATE(MenuBuildStateRecord); }

KivMenuEntryObject* AddMenu(const QString& text, const QString& alias) {
  const QString caption = EvalValue(text);
  KivWindow* w = BuildWindow();
  MenuBuildStateRecord& s = MenuBuildState();
  QMenuBar* bar = w->menuBar();
  if (w->MenuhWnd == 0) {
    // the bar stays in the window, above the canvas
    bar->setNativeMenuBar(false);
    bar->show();
    w->MenuhWnd = NewHandle();
    ++s.MenuWindowCount;
    for (QPointer<KivMenuEntryObject>& slot : s.ParentStack) slot.clear();
    s.BuildLevel = 0;
  }
  auto* popup = new QMenu(caption, w);
  s.PathStack = QStringList{alias.isEmpty() ? caption : alias};
  auto* entry = new KivMenuEntryObject(popup->menuAction(), popup, w);
  entry->hWnd = NewHandle();
  entry->Text = entry->Caption = caption;
  entry->TreePath = s.PathStack.first();
  bar->addMenu(popup);
  // the bar's room comes off the inner area now, not at the next round
  w->FollowInnerArea();
  Register(w, entry);
  if (s.BuildLevel < 0 || s.BuildLevel > 50) return nullptr;  // on the bar, but the stack is full
  s.ParentStack[size_t(s.BuildLevel)] = entry;
  ++s.BuildLevel;
  return entry;
}

KivMenuEntryObject* AddSubMenu(const QString& text, const QString& alias) {
  QString t = Trim(text);
  // the mark may stand inside one 「」 literal too: 「>最近使ったファイル」, 「<」
  const bool literal = IsEnclosed(t, u'「', u'」') && t.size() > 2 && t.indexOf(u'」') == t.size() - 1;
  const QString marked = literal ? t.mid(1, t.size() - 2) : t;
  const QChar mark = marked.isEmpty() ? QChar() : marked.at(0);
  if (mark == u'<' || mark == u'＜') {
    ClosePopups(marked);
    return nullptr;
  }
  KivWindow* w = BuildWindow();
  if (mark == u'>' || mark == u'＞') {
    const QString rest = marked.mid(1);
    return AddPopup(w, EvalValue(literal ? u'「' + rest + u'」' : rest), alias);
  }
  return AddItem(w, EvalValue(t), alias);
}

QList<KivMenuEntryObject*> MenuEntries(const KivWindow* window) {
  QList<KivMenuEntryObject*> out;
  if (!window) return out;
  window->MenuInfo.ForEach([&](const QString&, const KivCollection::Entry& e) {
    if (auto* entry = qobject_cast<KivMenuEntryObject*>(e.target.data())) out << entry;
  });
  return out;
}

}  // namespace kiv
