#include "window/kivobject.h"

#include <QMetaProperty>

#include "engine/subsystems.h"
#include "window/kivwindow.h"

namespace kiv {

// ids are never reused, not even by a later run, so a stale key never meets a new object
KivObject::KivObject(QObject* target, const QString& controlName, int index, KivWindow* window)
    : QObject(target), id_(++Subsystems().NextObjectId), controlName_(controlName), index_(index), window_(window) {}

KivObject::~KivObject() = default;

KivWindow* KivObject::Window() const { return window_.data(); }

bool KivObject::HasMember(const char* name) const { return metaObject()->indexOfProperty(name) >= 0; }

KivObject* ObjectOf(QObject* o) {
  for (; o; o = o->parent()) {
    if (auto* k = qobject_cast<KivObject*>(o)) return k;
    if (auto* w = qobject_cast<KivWindow*>(o)) return w->Facade();
    if (auto* k = o->findChild<KivObject*>(QString(), Qt::FindDirectChildrenOnly)) return k;
  }
  return nullptr;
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
