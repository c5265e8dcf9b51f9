/*
 * Gives each docked widget a full strip along one edge of its container and shrinks the room left
 * for those after it. Edge and docking order are stored as properties on the widget, so a layout
 * pass needs nothing but the container's children. Docking writes both properties before asking
 * for a layout, because the pass reads them back.
 */
#include "window/docking.h"

#include <QVariant>
#include <QWidget>

#include "window/kivobject.h"

namespace kiv {

namespace {

// Kept on the widget, so a reparented object takes its edge along.
const char* const kDockKey = "kivDock";
const char* const kDockOrderKey = "kivDockOrder";

int EdgeOf(const QWidget* w) { return w->property(kDockKey).toInt(); }

}  // namespace

int DockOf(const KivControlObject* obj) { return obj->Widget() ? obj->Widget()->property(kDockKey).toInt() : 0; }

void SetDock(KivControlObject* obj, int edge) {
  QWidget* w = obj->Widget();
  if (!w) return;
  static qint64 order = 0;
  w->setProperty(kDockKey, edge);
  // Docking again, even to the same edge, gives a new number and so moves the object to the
  // innermost place.
  w->setProperty(kDockOrderKey, ++order);
  if (w->parentWidget()) LayoutDocked(w->parentWidget());
}

void KeepDocked(const KivControlObject* obj) {
  const int edge = DockOf(obj);
  if (edge >= 1 && edge <= 4 && obj->Widget()->parentWidget()) LayoutDocked(obj->Widget()->parentWidget());
}

// The first docked takes the outermost strip, as each edge gives the next the room left.
void LayoutDocked(QWidget* container) {
  QList<QWidget*> docked;
  for (QObject* c : container->children())
    if (auto* w = qobject_cast<QWidget*>(c); w && EdgeOf(w) >= 1 && EdgeOf(w) <= 4) docked << w;
  if (docked.isEmpty()) return;
  std::stable_sort(docked.begin(), docked.end(), [](QWidget* a, QWidget* b) {
    return a->property(kDockOrderKey).toLongLong() < b->property(kDockOrderKey).toLongLong();
  });
  QRect room = container->rect();
  for (QWidget* w : docked) {
    // A hidden widget takes no room but keeps its order for when it is shown again.
    if (w->isHidden()) continue;
    switch (EdgeOf(w)) {
      case 1:
        w->setGeometry(room.x(), room.y(), room.width(), w->height());
        room.setTop(room.top() + w->height());
        break;
      case 2:
        // QRect's bottom() is the last row inside: in a room 300 high from 0 it is 299, so a strip
        // 20 high starts at 280 and the new bottom is 279.
        w->setGeometry(room.x(), room.bottom() + 1 - w->height(), room.width(), w->height());
        room.setBottom(room.bottom() - w->height());
        break;
      case 3:
        w->setGeometry(room.x(), room.y(), w->width(), room.height());
        room.setLeft(room.left() + w->width());
        break;
      default:
        w->setGeometry(room.right() + 1 - w->width(), room.y(), w->width(), room.height());
        room.setRight(room.right() - w->width());
        break;
    }
  }
}

}  // namespace kiv
