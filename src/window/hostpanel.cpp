#include "window/hostpanel.h"

#include <QResizeEvent>

#include "window/kivobject.h"
#include "window/windowhooks.h"

namespace kiv {

KivHostPanel::KivHostPanel(QWidget* parent) : QFrame(parent) {}

void KivHostPanel::SetWrapper(KivObject* wrapper) { wrapper_ = wrapper; }
KivObject* KivHostPanel::Wrapper() const { return wrapper_; }

// The wrapper is held, not looked up by the panel's Tag: no name lookup means
// no それ changed and no message for an empty Tag, and the panels of the main
// window, whose Tag names no object, reach their plug-in too.
void KivHostPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  if (wrapper_) WindowSide().PanelChanged(wrapper_);
}

}  // namespace kiv
