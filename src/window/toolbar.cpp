/*
 * Pairs each button's data with a QAction and pushes the data into the action. Append, RemoveAt
 * and Refresh change that list, rebuild the exclusive groups and emit ContentChanged, on which the
 * control object refits its depth and ConnectToolbar hooks new button widgets. At hands out a
 * writable record, so after an edit Refresh must be called for the same position to show it.
 * Clicks go the other way, from the action through ButtonClicked to the event sink.
 */
#include "window/toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

#include "engine/core.h"
#include "engine/text.h"
#include "window/docking.h"
#include "window/eventsink.h"
#include "window/events.h"
#include "window/imagelist.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

enum ActionKind { Pressable, Separator, Gap, DropDown };

// The kinds differ in how their action is built. Styles 0, 1 and 2 share one kind, so a change
// among them keeps the action.
ActionKind KindOf(int style) {
  switch (style) {
    case 3: return Separator;
    case 4: return Gap;
    case 5: return DropDown;
    default: return Pressable;
  }
}

// Reads back what an action was built as, for Refresh to compare with what the style now asks for.
ActionKind KindOf(const QAction* a) {
  if (a->isSeparator()) return Separator;
  if (qobject_cast<const QWidgetAction*>(a)) return Gap;
  if (a->menu()) return DropDown;
  return Pressable;
}

const int kGapSize = 8;

}  // namespace

KivToolbar::KivToolbar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The position is looked up at the click, since it shifts when buttons before it are removed.
  connect(this, &QToolBar::actionTriggered, this, [this](QAction* a) {
    for (int i = 0; i < buttons_.size(); ++i)
      if (buttons_[i].action == a) emit ButtonClicked(i + 1);
  });
}

ToolButtonData& KivToolbar::At(int n) {
  if (n < 1 || n > buttons_.size()) Fail(QStringLiteral("no such button"));
  // A reference into the list: do not hold it across adding or removing a button.
  return buttons_[n - 1].data;
}

int KivToolbar::IndexOfKey(const QString& key) const {
  if (key.isEmpty()) return 0;
  const QString want = NameKey(key);
  for (int i = 0; i < buttons_.size(); ++i)
    if (!buttons_[i].data.key.isEmpty() && NameKey(buttons_[i].data.key) == want) return i + 1;
  return 0;
}

QAction* KivToolbar::MakeAction(const ToolButtonData& d) {
  QAction* a = nullptr;
  switch (KindOf(d.style)) {
    case Separator:
      a = new QAction(this);
      a->setSeparator(true);
      break;
    case Gap: {
      auto* w = new QWidgetAction(this);
      auto* gap = new QWidget;
      gap->setFixedSize(kGapSize, kGapSize);
      // The action takes ownership of the widget, which is why it is made without a parent.
      w->setDefaultWidget(gap);
      a = w;
      break;
    }
    case DropDown:
      a = new QAction(this);
      a->setMenu(new QMenu(this));
      break;
    case Pressable:
      a = new QAction(this);
      break;
  }
  // a button pressed by the user keeps its state in the button's data
  connect(a, &QAction::toggled, this, [this, a](bool on) {
    // Pressing one button of a group also unchecks its neighbour, whose own signal clears the
    // neighbour's value here.
    for (Slot& s : buttons_)
      if (s.action == a) s.data.value = on;
  });
  return a;
}

void KivToolbar::Apply(QAction* a, const ToolButtonData& d) {
  const bool pressable = KindOf(d.style) == Pressable;
  if (pressable || KindOf(d.style) == DropDown) {
    a->setText(d.caption);
    a->setToolTip(d.toolTip);
    a->setStatusTip(d.description);
  }
  // Styles 1 and 2 stay pressed; 2 is also grouped in Regroup.
  a->setCheckable(pressable && (d.style == 1 || d.style == 2));
  if (a->isCheckable()) {
    // Without this, setting the stored state would come back through toggled as if the user had
    // pressed the button.
    const QSignalBlocker quiet(a);
    a->setChecked(d.value);
  }
  // Pictures count from 1; 0, or no image list, clears the icon.
  const QPixmap picture = images_ && d.image > 0 ? images_->Image(d.image) : QPixmap();
  a->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  a->setEnabled(d.enabled);
  a->setVisible(d.visible);
  if (auto* b = qobject_cast<QToolButton*>(widgetForAction(a))) b->setAutoRaise(look_ == 1);
}

void KivToolbar::Append(const ToolButtonData& data) {
  Slot s{data, MakeAction(data)};
  // Goes on the bar before Apply, as widgetForAction has no button to give until then.
  addAction(s.action);
  buttons_.append(s);
  Apply(s.action, s.data);
  Regroup();
  emit ContentChanged();
}

bool KivToolbar::RemoveAt(int n) {
  if (n < 1 || n > buttons_.size()) return false;
  QAction* a = buttons_.takeAt(n - 1).action;
  removeAction(a);
  // Deferred, because the removal may come from this action's own click. The action is thus still
  // alive when Regroup takes it out of its old group.
  a->deleteLater();
  Regroup();
  emit ContentChanged();
  return true;
}

void KivToolbar::Clear() {
  while (!buttons_.isEmpty()) RemoveAt(int(buttons_.size()));
}

void KivToolbar::Refresh(int n) {
  Slot& s = buttons_[n - 1];
  // An action cannot turn from one kind into another, so a new one is made. It is inserted before
  // the old one, which is then removed, and the button keeps its place.
  if (KindOf(s.action) != KindOf(s.data.style)) {
    QAction* fresh = MakeAction(s.data);
    insertAction(s.action, fresh);
    removeAction(s.action);
    s.action->deleteLater();
    s.action = fresh;
  }
  Apply(s.action, s.data);
  Regroup();
  emit ContentChanged();
}

// Each run of neighbouring group buttons is one exclusive group.
void KivToolbar::Regroup() {
  for (QActionGroup* g : groups_) {
    // Emptied at once, since deleteLater leaves the old group alive for a while and it would go on
    // holding the buttons.
    for (QAction* a : g->actions()) g->removeAction(a);
    g->deleteLater();
  }
  groups_.clear();
  QActionGroup* run = nullptr;
  for (const Slot& s : buttons_) {
    // Any other style ends the run, a separator included: styles 2, 2, 0, 2 give two groups, the
    // first two buttons and the last one alone.
    if (s.data.style != 2) {
      run = nullptr;
      continue;
    }
    if (!run) {
      run = new QActionGroup(this);
      run->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
      groups_ << run;
    }
    run->addAction(s.action);
  }
}

void KivToolbar::SetImages(KivImageList* list) {
  // Otherwise changes in the old list would still redraw this bar.
  if (images_) disconnect(images_, nullptr, this, nullptr);
  images_ = list;
  if (list)
    connect(list, &KivImageList::Changed, this, [this] {
      for (const Slot& s : buttons_) Apply(s.action, s.data);
      emit ContentChanged();
    });
  for (const Slot& s : buttons_) Apply(s.action, s.data);
}

void KivToolbar::SetLook(int look) {
  look_ = look;
  for (const Slot& s : buttons_) Apply(s.action, s.data);
}

KivToolbarObject::KivToolbarObject(KivToolbar* bar, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(bar, controlName, index, window) {
  connect(bar, &KivToolbar::ContentChanged, this, &KivToolbarObject::FitAcross);
}

int KivToolbarObject::Align() const { return DockOf(this); }

// At the sides the strip stands upright; docked, its depth is what its buttons need.
void KivToolbarObject::SetAlign(int edge) {
  // Set first, because FitAcross picks the side to resize by the orientation. SetDock comes last
  // and finds the new depth in place.
  Bar()->setOrientation(edge == 3 || edge == 4 ? Qt::Vertical : Qt::Horizontal);
  FitAcross();
  SetDock(this, edge);
}

void KivToolbarObject::FitAcross() {
  KivToolbar* bar = Bar();
  const QSize want = bar->sizeHint();
  // Only the depth follows the buttons: a horizontal bar 600 wide with a hint of 200 by 40 becomes
  // 600 by 40.
  if (bar->orientation() == Qt::Vertical) bar->resize(want.width(), bar->height());
  else bar->resize(bar->width(), want.height());
  // A docked bar of a new depth moves its neighbours, so the whole container is laid out again.
  if (DockOf(this) >= 1 && DockOf(this) <= 4 && bar->parentWidget()) LayoutDocked(bar->parentWidget());
}

int KivToolbarObject::TextAlignment() const {
  return Bar()->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? 1 : 0;
}

void KivToolbarObject::SetTextAlignment(int a) {
  if (a != 0 && a != 1) Fail(QStringLiteral("no such text alignment"));
  Bar()->setToolButtonStyle(a == 1 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
  FitAcross();
}

int KivToolbarObject::SelectedButton() const {
  bool ok = false;
  // The click handler in ConnectToolbar writes the position into Tag, and a program may write
  // anything there. With 5 buttons "3" gives 3, while "0", "9" and "abc" give 0.
  const int n = Trim(Tag()).toInt(&ok);
  return ok && n >= 1 && n <= Bar()->Count() ? n : 0;
}

// The first picture makes the toolbar's image list (slot 0 of its holder, sized by that picture).
int ToolbarPictureIndex(KivToolbarObject* toolbar, const QString& spec) {
  if (spec.isEmpty() || !toolbar) return 0;
  KivToolbar* bar = toolbar->Bar();
  KivImageList* list = bar->Images();
  if (!list) {
    std::shared_ptr<xImgList> holder = NewObjImgList(toolbar);
    list = holder ? holder->Create(0, 0) : nullptr;
    if (!list) return 0;
    // The bar has no list until SetImages below, so MaskColor() still returns the colour kept in
    // the object. It is set before the first picture goes in.
    list->SetMaskColor(ColorOfNumber(toolbar->MaskColor()));
    bar->SetImages(list);
  }
  return AddListImage(list, spec, QString());
}

qint32 KivToolbarObject::MaskColor() const {
  KivImageList* list = Bar()->Images();
  // Once there is a list its colour counts, even if it was changed on the list itself.
  return list ? ColorNumberOf(list->MaskColor()) : maskColor_;
}

void KivToolbarObject::SetMaskColor(qint32 c) {
  maskColor_ = c;
  if (KivImageList* list = Bar()->Images()) list->SetMaskColor(ColorOfNumber(c));
}

KivObject* MakeToolbar(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  auto* obj = new KivToolbarObject(new KivToolbar(parent), controlName, index, window);
  obj->SetAlign(1);
  return obj;
}

const FamilyEventSpec kToolbarEvents{u"ツールバー", ClickSource::None, false, ChangeSource::None, false, false,
                                     KeyMode::None, true, true, false, false, false};

// The click leaves the button's position in Tag before either procedure runs.
void ConnectToolbar(xEventHandle& sink, KivObject* obj) {
  auto* t = qobject_cast<KivToolbarObject*>(obj);
  if (!t) return;
  sink.xToolbar = t->Bar();
  // the buttons take the mouse themselves: the window's routines see it there, once
  QPointer<KivToolbarObject> bar = t;
  auto routeButtons = [bar] {
    KivWindow* w = bar ? bar->Window() : nullptr;
    if (!w || !w->Router()) return;
    for (QAction* a : bar->Bar()->actions())
      if (QWidget* b = bar->Bar()->widgetForAction(a); b && !b->property("kivRouted").toBool()) {
        // This runs again at each ContentChanged; the mark limits the work to buttons not yet
        // hooked.
        b->setProperty("kivRouted", true);
        // A mouse event the button ignores would otherwise pass on to the bar and be seen a second
        // time.
        b->setAttribute(Qt::WA_NoMousePropagation);
        b->setMouseTracking(true);
        b->setAcceptDrops(true);
        b->installEventFilter(w->Router());
      }
  };
  routeButtons();
  QObject::connect(t->Bar(), &KivToolbar::ContentChanged, &sink, routeButtons);
  QPointer<xEventHandle> s = &sink;
  QPointer<KivObject> o = obj;
  QObject::connect(t->Bar(), &KivToolbar::ButtonClicked, &sink, [s, o](int n) {
    if (!s || !o) return;
    o->SetTag(QString::number(n));
    s->Plain(QStringLiteral("ツールバー"), QStringLiteral("の%1番目のボタンをクリック").arg(n));
    // The numbered event may have run code that destroyed the sink, so it is tested again.
    if (s) s->Plain(QStringLiteral("ツールバー"), QStringLiteral("をクリック"));
  });
}

}  // namespace kiv
