/*
 * Keeps a tab bar and a frame filling one container: Arrange splits the rectangle by placement at
 * construction, on a resize and on a placement change. UserPicked fires for picks by mouse or key,
 * not for a current tab set by code, and ConnectTabStrip turns it into two event calls, the
 * numbered one first. Positions given to callers count from 1 while Qt's count from 0, and the
 * methods here convert.
 */
#include "window/tabstrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "engine/core.h"
#include "engine/text.h"
#include "window/eventsink.h"
#include "window/events.h"

namespace kiv {

int KivTabBar::IndexOfKey(const QString& key) const {
  if (key.isEmpty()) return 0;
  // Both sides go through NameKey, so keys match as names do. With duplicate keys the first tab
  // wins.
  const QString want = NameKey(key);
  for (int i = 0; i < count(); ++i)
    if (!KeyAt(i).isEmpty() && NameKey(KeyAt(i)) == want) return i + 1;
  return 0;
}

void KivTabBar::mousePressEvent(QMouseEvent* e) {
  // Tested before the base handler runs, because slots on its signals may change the tabs under
  // the pointer.
  const bool onTab = e->button() == Qt::LeftButton && tabAt(e->position().toPoint()) >= 0;
  QTabBar::mousePressEvent(e);
  if (onTab) emit UserPicked();
}

void KivTabBar::keyPressEvent(QKeyEvent* e) {
  // An arrow key at the last tab moves nothing and so counts as no pick.
  const int before = currentIndex();
  QTabBar::keyPressEvent(e);
  if (currentIndex() != before) emit UserPicked();
}

KivTabStrip::KivTabStrip(QWidget* parent) : QWidget(parent), bar_(new KivTabBar(this)), inner_(new QFrame(this)) {
  inner_->setFrameShape(QFrame::StyledPanel);
  bar_->setExpanding(false);
  bar_->setDrawBase(true);
  Arrange();
}

void KivTabStrip::SetPlacement(int p) {
  static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                          QTabBar::RoundedEast};
  // The value indexes the four shapes, so it is checked before anything is stored.
  if (p < 0 || p > 3) Fail(QStringLiteral("no such placement"));
  placement_ = p;
  bar_->setShape(shapes[p]);
  Arrange();
}

void KivTabStrip::resizeEvent(QResizeEvent*) { Arrange(); }

// The tabs along one edge, the inner frame in the room left.
void KivTabStrip::Arrange() {
  // The hint depends on the bar's shape, so SetPlacement sets the shape before calling here.
  const QSize hint = bar_->sizeHint();
  const QRect all = rect();
  QRect tabs, room;
  switch (placement_) {
    case 1:
      tabs = QRect(0, all.height() - hint.height(), all.width(), hint.height());
      room = QRect(0, 0, all.width(), all.height() - hint.height());
      break;
    case 2:
      tabs = QRect(0, 0, hint.width(), all.height());
      room = QRect(hint.width(), 0, all.width() - hint.width(), all.height());
      break;
    case 3:
      tabs = QRect(all.width() - hint.width(), 0, hint.width(), all.height());
      room = QRect(0, 0, all.width() - hint.width(), all.height());
      break;
    default:
      tabs = QRect(0, 0, all.width(), hint.height());
      room = QRect(0, hint.height(), all.width(), all.height() - hint.height());
      break;
  }
  bar_->setGeometry(tabs);
  // A strip smaller than its tabs leaves negative room: height 20 with tabs 24 high gives -4,
  // which normalized turns into a valid rectangle.
  inner_->setGeometry(room.normalized());
}

KivTabStripObject::KivTabStripObject(KivTabStrip* strip, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(strip, controlName, index, window) {}

// 1 buttons and 2 flat buttons: Qt's tab bar has one look of its own, the flat one the closest
void KivTabStripObject::SetStyle(int s) {
  if (s < 0 || s > 2) Fail(QStringLiteral("no such style"));
  style_ = s;
  Bar()->setDocumentMode(s == 2);
}

double KivTabStripObject::ClientEdge(int i) const {
  // Shifted into the parent's coordinates: a strip at y 20 with tabs 24 high on top has its inner
  // top at 44.
  const QRect r = Strip()->Inner().translated(Strip()->pos());
  switch (i) {
    case 0: return r.top();
    case 1: return r.left();
    case 2: return r.height();
    default: return r.width();
  }
}

void KivTabStripObject::ClearItems() {
  while (Bar()->count() > 0) Bar()->removeTab(Bar()->count() - 1);
}

bool KivTabStripObject::RemoveItemAt(int n) {
  if (n < 1 || n > Bar()->count()) return false;
  Bar()->removeTab(n - 1);
  return true;
}

// A new strip has no tabs.
KivObject* MakeTabStrip(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  return new KivTabStripObject(new KivTabStrip(parent), controlName, index, window);
}

const FamilyEventSpec kTabStripEvents{u"タブ", ClickSource::None, false, ChangeSource::None, false, true,
                                      KeyMode::All, true, true, false, false, false};

void ConnectTabStrip(xEventHandle& sink, KivObject* obj) {
  auto* t = qobject_cast<KivTabStripObject*>(obj);
  if (!t) return;
  KivTabBar* bar = t->Bar();
  sink.xTabStrip = bar;
  // The first event call may run code that destroys the sink, hence the guarded pointer and the
  // second test before the general event.
  QPointer<xEventHandle> s = &sink;
  QObject::connect(bar, &KivTabBar::UserPicked, &sink, [s, bar] {
    if (!s) return;
    const int n = bar->currentIndex() + 1;
    s->Plain(QStringLiteral("タブ"), QStringLiteral("の%1番目のタブをクリック").arg(n));
    if (s) s->Plain(QStringLiteral("タブ"), QStringLiteral("をクリック"));
  });
}

}  // namespace kiv
