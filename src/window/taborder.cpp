/*
 * Both functions work from one list of the window's controls, sorted by tab key with the lower Id
 * first on a tie. Placing a control takes it out, puts it back at the clamped index and writes the
 * indexes back as tab keys, so a later lookup finds the same place.
 */
#include "window/taborder.h"

#include <algorithm>

#include "window/canvas.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

// The program's controls of the window: the hidden element 0 of a family is
// its template, not a control of the program.
QList<KivControlObject*> TabSequence(const KivControlObject* obj) {
  QList<KivControlObject*> list;
  KivWindow* w = obj->Window();
  // Without a window the control stands alone in its order, so its place is 0.
  if (!w) return {const_cast<KivControlObject*>(obj)};
  for (KivControlObject* o : w->Canvas()->findChildren<KivControlObject*>()) {
    if (o->Index() == 0 && o != obj) continue;
    if (o->Window() == w) list << o;
  }
  std::stable_sort(list.begin(), list.end(), [](const KivControlObject* a, const KivControlObject* b) {
    return a->TabKey() != b->TabKey() ? a->TabKey() < b->TabKey() : a->Id() < b->Id();
  });
  return list;
}

}  // namespace

int TabPositionOf(const KivControlObject* obj) {
  return int(TabSequence(obj).indexOf(const_cast<KivControlObject*>(obj)));
}

void PlaceInTabOrder(KivControlObject* obj, int position) {
  QList<KivControlObject*> list = TabSequence(obj);
  list.removeAll(obj);
  list.insert(std::clamp<qsizetype>(position, 0, list.size()), obj);
  QWidget* previous = nullptr;
  for (qsizetype i = 0; i < list.size(); ++i) {
    list[i]->SetTabKey(i);
    QWidget* w = list[i]->Widget();
    // Qt links two widgets only inside the same top-level window.
    if (previous && w && previous->window() == w->window()) QWidget::setTabOrder(previous, w);
    if (w) previous = w;
  }
}

}  // namespace kiv
