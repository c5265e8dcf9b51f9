#include "window/kivobject.h"

#include <QGroupBox>
#include <QHash>
#include <QMetaProperty>
#include <climits>
#include <cmath>

#include "engine/subsystems.h"
#include "engine/core.h"
#include "engine/textkit.h"
#include "window/docking.h"
#include "window/kivwindow.h"
#include "window/taborder.h"

namespace kiv {

namespace {

// The facade of each Qt object that has one: its first facade child, the one
// a scan of its children would meet first. Kept so that finding the owner of
// a widget (its container's object on every edge read or write) costs the
// same with ten thousand controls on the canvas as with one. Never freed: a
// facade may outlive static destruction.
QHash<const QObject*, KivObject*>& Facades() {
  static auto* facades = new QHash<const QObject*, KivObject*>;
  return *facades;
}

KivObject* FirstFacadeChild(const QObject* o, const KivObject* besides) {
  for (QObject* c : o->children())
    if (auto* k = qobject_cast<KivObject*>(c); k && k != besides) return k;
  return nullptr;
}

// A facade joining its owner's children comes after any facade there already.
void NoteFacade(const QObject* owner, KivObject* k) {
  auto& facades = Facades();
  if (!facades.contains(owner)) facades.insert(owner, k);
}

// The facade among the object's own children, or null.
KivObject* FacadeChildOf(const QObject* o) {
  auto& facades = Facades();
  const auto it = facades.constFind(o);
  if (it == facades.cend()) return nullptr;
  if (it.value()->parent() == o) return it.value();
  // a facade moved to another owner: the next one of the children answers
  KivObject* next = FirstFacadeChild(o, nullptr);
  if (next) facades.insert(o, next);
  else facades.remove(o);
  return next;
}

}  // namespace

// ids are never reused, not even by a later run, so a stale key never meets a new object
KivObject::KivObject(QObject* target, const QString& controlName, int index, KivWindow* window)
    : QObject(target), id_(++KIV().NextObjectId), controlName_(controlName), index_(index), window_(window) {
  if (target) NoteFacade(target, this);
}

KivObject::~KivObject() { LeaveOwner(); }

void KivObject::LeaveOwner() {
  QObject* owner = parent();
  if (!owner) return;
  auto& facades = Facades();
  const auto it = facades.find(owner);
  if (it == facades.end() || it.value() != this) return;
  if (KivObject* next = FirstFacadeChild(owner, this)) it.value() = next;
  else facades.erase(it);
}

void KivObject::setParent(QObject* owner) {
  LeaveOwner();
  QObject::setParent(owner);
  if (owner) NoteFacade(owner, this);
}

KivWindow* KivObject::Window() const { return qobject_cast<KivWindow*>(window_.data()); }

bool KivObject::HasMember(const char* name) const { return metaObject()->indexOfProperty(name) >= 0; }

KivObject* ObjectOf(QObject* o) {
  for (; o; o = o->parent()) {
    if (auto* k = qobject_cast<KivObject*>(o)) return k;
    if (auto* w = qobject_cast<KivWindow*>(o)) return w->Facade();
    if (KivObject* k = FacadeChildOf(o)) return k;
  }
  return nullptr;
}

// ------------------------------------------------------------------ placed controls

// Tab keys of controls never placed in the order follow every placed one, in making order.
KivControlObject::KivControlObject(QObject* target, const QString& controlName, int index, KivWindow* window)
    : KivObject(target, controlName, index, window), tabKey_((qint64(1) << 40) + qint64(Id())) {
  if (QWidget* w = Widget()) focusPolicy_ = w->focusPolicy();
}

bool KivControlObject::InTwips() const {
  QWidget* container = Widget() ? Widget()->parentWidget() : nullptr;
  if (!container) return false;
  if (qobject_cast<QGroupBox*>(container)) return true;
  KivObject* owner = ObjectOf(container);
  return owner && owner != this && owner->ControlName().startsWith(QLatin1String("ExTB"));
}

namespace {

int PixelsOfEdge(const QWidget* w, int i) {
  switch (i) {
    case 0: return w->x();
    case 1: return w->y();
    case 2: return w->width();
    default: return w->height();
  }
}

int WholePixels(double v) {
  const double r = RoundHalfEven(v);
  if (!std::isfinite(r) || r < INT_MIN / 2 || r > INT_MAX / 2) Fail(QStringLiteral("overflow"));
  return int(r);
}

}  // namespace

double KivControlObject::Edge(int i) const {
  const int px = PixelsOfEdge(Widget(), i);
  if (!InTwips()) return px;
  if (twipsKept_[i] && TwipsToPixels(twips_[i]) == px) return twips_[i];
  return double(PixelsToTwips(px));
}

void KivControlObject::SetEdge(int i, double v) {
  QWidget* w = Widget();
  const bool twips = InTwips();
  const int px = WholePixels(twips ? v / 15.0 : v);
  twips_[i] = v;
  twipsKept_[i] = twips;
  if (i < 2) w->move(i == 0 ? px : w->x(), i == 1 ? px : w->y());
  else w->resize(i == 2 ? qMax(0, px) : w->width(), i == 3 ? qMax(0, px) : w->height());
  KeepDocked(this);
}

void KivControlObject::SetVisible(bool v) {
  Widget()->setVisible(v);
  KeepDocked(this);
}

void KivControlObject::Move(double left, double top, double width, double height) {
  const bool twips = InTwips();
  const double v[4] = {left, top, width, height};
  int px[4];
  for (int i = 0; i < 4; ++i) px[i] = WholePixels(twips ? v[i] / 15.0 : v[i]);
  for (int i = 0; i < 4; ++i) {
    twips_[i] = v[i];
    twipsKept_[i] = twips;
  }
  Widget()->setGeometry(px[0], px[1], qMax(0, px[2]), qMax(0, px[3]));
}

int KivControlObject::TabIndex() const { return TabPositionOf(this); }

void KivControlObject::SetTabIndex(int v) { PlaceInTabOrder(this, v); }

// Off the tab order, still reached by a click.
void KivControlObject::SetTabStop(bool on) {
  tabStop_ = on;
  if (focusPolicy_ == Qt::NoFocus) return;
  Widget()->setFocusPolicy(on ? focusPolicy_ : Qt::ClickFocus);
}

void KivControlObject::ZOrder(int position) {
  if (position == 0) Widget()->raise();
  else Widget()->lower();
}

qint32 ColorNumberOf(const QColor& c) { return qint32(c.red() | (c.green() << 8) | (c.blue() << 16)); }

QColor ColorOfNumber(qint32 n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

qint32 KivStyledObject::BackColor() const { return ColorNumberOf(Widget()->palette().color(Widget()->backgroundRole())); }

void KivStyledObject::SetBackColor(qint32 c) {
  QWidget* w = Widget();
  QPalette p = w->palette();
  p.setColor(w->backgroundRole(), ColorOfNumber(c));
  p.setColor(QPalette::Base, ColorOfNumber(c));
  p.setColor(QPalette::Button, ColorOfNumber(c));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

qint32 KivStyledObject::ForeColor() const { return ColorNumberOf(Widget()->palette().color(Widget()->foregroundRole())); }

void KivStyledObject::SetForeColor(qint32 c) {
  QWidget* w = Widget();
  QPalette p = w->palette();
  p.setColor(w->foregroundRole(), ColorOfNumber(c));
  p.setColor(QPalette::Text, ColorOfNumber(c));
  p.setColor(QPalette::ButtonText, ColorOfNumber(c));
  w->setPalette(p);
}

void KivStyledObject::SetFontName(const QString& n) {
  QFont f = Widget()->font();
  f.setFamily(n);
  Widget()->setFont(f);
}

void KivStyledObject::SetFontSize(double s) {
  if (s <= 0) return;
  QFont f = Widget()->font();
  f.setPointSizeF(s);
  Widget()->setFont(f);
}

void KivStyledObject::SetFontBold(bool b) {
  QFont f = Widget()->font();
  f.setBold(b);
  Widget()->setFont(f);
}

void KivStyledObject::SetFontItalic(bool b) {
  QFont f = Widget()->font();
  f.setItalic(b);
  Widget()->setFont(f);
}

}  // namespace kiv
