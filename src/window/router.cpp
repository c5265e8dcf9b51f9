// The InputRouter of a window and the family event rows it follows.
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "engine/engine.h"
#include "platform/vkeys.h"
#include "engine/procedures.h"
#include "window/keynames.h"
#include "window/canvas.h"
#include "window/controls.h"
#include "window/eventsink.h"
#include "window/events.h"
#include "window/controltypes.h"
#include "window/kivwindow.h"
#include "window/widgets.h"

namespace kiv {

namespace {

using C = ClickSource;
using Ch = ChangeSource;

// The button numbers given to the mouse procedures: left 1, right 2, middle 4, and 0 for a further
// button. The release code in ControlEvent relies on 2 being the right one.
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// The same numbers added up for the buttons held during a move, so left and right together give 3
// and none gives 0.
int ButtonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift is 3. The key procedures get this mask, and ModifiersOf
// turns it back when KeyEvent builds a replacement key.
int MaskOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

Qt::KeyboardModifiers ModifiersOf(int mask) {
  Qt::KeyboardModifiers m;
  if (mask & 1) m |= Qt::ShiftModifier;
  if (mask & 2) m |= Qt::ControlModifier;
  if (mask & 4) m |= Qt::AltModifier;
  return m;
}

// Only a list of files can be dropped.
QStringList DroppedFilesOf(const QMimeData* data) {
  // An empty list means nothing usable was dragged, which the callers take as a refusal. Links
  // that are not local files are passed over, so a web link dragged along with one file yields
  // just that file.
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& u : data->urls())
    if (u.isLocalFile()) files << u.toLocalFile();
  return files;
}

// Enter presses a focused button, else the window's Enter button; Esc its Esc
// button. True when a button took the key.
bool PressDialogButton(KivWindow* w, KivObject* focus, int c) {
  // The character codes of Enter and Esc; other characters never press a button.
  if (c != 13 && c != 27) return false;
  auto* own = qobject_cast<KivButtonObject*>(focus);
  // The focused button has precedence for Enter alone. With focus null, as for a key on the
  // canvas, the cast gives null and the window's button is looked up.
  KivButtonObject* b = c == 13 && own ? own : DialogButtonOf(w, c == 13);
  auto* push = b ? qobject_cast<QAbstractButton*>(b->Widget()) : nullptr;
  // A hidden or disabled button does not take the key, which then goes on to the widget that has
  // it.
  if (!push || !push->isVisible() || !push->isEnabled()) return false;
  // This emits clicked at once, so the button's procedure has run, and may have closed the window,
  // before the call returns. Nothing of the window may be used after it.
  push->click();
  return true;
}

}  // namespace

// The template's row decides when there is one; the runtime families are asked only for the rest.
// Callers must expect null, which leaves a control without events.
const FamilyEventSpec* EventSpecOf(const QString& family) {
  if (const ControlType* row = TemplateRowOf(family)) return row->events;
  return RuntimeEventSpecOf(family);
}

InputRouter::InputRouter(KivWindow* window) : QObject(window), window_(window) {
  QWidget* canvas = window->Canvas();
  canvas->installEventFilter(this);
  // With tracking on, moves arrive without a button held down.
  canvas->setMouseTracking(true);
  canvas->setAcceptDrops(true);
}

// Changes the widget signals itself, such as clicked or textChanged, are connected here; mouse,
// keys, focus and drops go through the event filter installed here and are handled in
// ControlEvent.
void InputRouter::Wire(KivObject* obj) {
  const FamilyEventSpec* spec = EventSpecOf(obj->ControlName());
  if (!spec) return;
  const QString type = QString::fromUtf16(spec->typeWord);
  // The connections may fire after the window or the object has gone, so the lambdas hold guarded
  // pointers and test them each time.
  QPointer<KivWindow> w = window_;
  QPointer<KivObject> o = obj;
  // With guard set nothing runs while the window is hidden, so values assigned before it is shown
  // cause no events.
  auto run = [w, o, type](const char16_t* what, bool guard) {
    if (!w || !o || (guard && !w->isVisible())) return;
    w->RunEvent(type, QString::fromUtf16(what), o);
  };
  if (auto* t = qobject_cast<KivTimerObject*>(obj)) {
    connect(t->Timer(), &QTimer::timeout, this, [w, o] {
      auto* timer = qobject_cast<KivTimerObject*>(o.data());
      // A tick that arrives while this timer's procedure is still running, for instance from an
      // event loop inside it, is dropped and not queued.
      if (!w || !timer || timer->Busy) return;
      timer->Busy = true;
      w->RunEvent(QStringLiteral("タイマー"), QStringLiteral("が時間になった"), timer);
      // The procedure may have removed the timer, so the flag is reset only if the object is still
      // there.
      if (o) timer->Busy = false;
    });
    return;
  }
  QWidget* widget = obj->Widget();
  if (!widget) return;
  // a press the control's widget leaves unaccepted (a picture box, a label) is
  // still the control's: it must not reach the canvas or frame behind it
  widget->setAttribute(Qt::WA_NoMousePropagation);
  // A scroll area gets its mouse events and drops at the viewport, and an editable combo box its
  // typing in the line edit, so these children need the filter as well as the widget itself.
  QList<QWidget*> inputs{widget};
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) inputs << area->viewport();
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) inputs << combo->lineEdit();
  for (QWidget* i : inputs) {
    i->installEventFilter(this);
    if (spec->mouse) i->setMouseTracking(true);
    i->setAcceptDrops(spec->drop);
  }
  const bool guard = spec->visibleGuard;
  switch (spec->click) {
    case C::Clicked:
      if (auto* b = qobject_cast<QAbstractButton*>(widget))
        connect(b, &QAbstractButton::clicked, this, [w, run] {
          // Set before the procedure starts, so that it already finds this window as the current
          // one.
          if (w) KIV().CurrentWindow = w;
          run(u"をクリック", false);
        });
      break;
    case C::StateChanged:
      if (auto* b = qobject_cast<QCheckBox*>(widget))
        connect(b, &QCheckBox::stateChanged, this, [run, guard] { run(u"をクリック", guard); });
      break;
    case C::IndexChanged:
      if (auto* c = qobject_cast<QComboBox*>(widget))
        connect(c, &QComboBox::currentIndexChanged, this, [run, guard] { run(u"をクリック", guard); });
      break;
    case C::RowChanged:
      if (auto* l = qobject_cast<QListWidget*>(widget))
        connect(l, &QListWidget::currentRowChanged, this, [run] { run(u"をクリック", false); });
      break;
    case C::ScrollValue:
      if (auto* s = qobject_cast<QScrollBar*>(widget)) {
        QPointer<QScrollBar> bar = s;
        connect(s, &QScrollBar::valueChanged, this, [run, bar] {
          // While the slider is dragged the value changes are left to sliderMoved. A drag thus
          // gives several を移動 and a single をクリック on release, whereas a step by an arrow gives one
          // をクリック from here.
          if (bar && !bar->isSliderDown()) run(u"をクリック", false);
        });
        connect(s, &QScrollBar::sliderReleased, this, [run] { run(u"をクリック", false); });
        connect(s, &QScrollBar::sliderMoved, this, [run] { run(u"を移動", false); });
      }
      break;
    case C::PathChanged:
      if (auto* f = qobject_cast<KivFolderList*>(widget))
        connect(f, &KivFolderList::PathChanged, this, [run] { run(u"をクリック", false); });
      break;
    // PressRelease and OptionRelease have no signal to connect: ControlEvent works them out from
    // the mouse release.
    default:
      break;
  }
  if (spec->change == Ch::TextChanged) {
    if (auto* e = qobject_cast<QLineEdit*>(widget))
      connect(e, &QLineEdit::textChanged, this, [run, guard] { run(u"が変化", guard); });
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget))
      connect(e, &QPlainTextEdit::textChanged, this, [run, guard] { run(u"が変化", guard); });
  } else if (spec->change == Ch::EditTextChanged) {
    if (auto* c = qobject_cast<QComboBox*>(widget))
      connect(c, &QComboBox::editTextChanged, this, [run] { run(u"が変化", false); });
  }
  // A scroll bar with ScrollValue already reports を移動 from sliderMoved above.
  if (spec->scroll && spec->click != C::ScrollValue)
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
      connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [run] { run(u"を移動", false); });
}

bool InputRouter::eventFilter(QObject* watched, QEvent* e) {
  // a control going away has no event for the program, and the window it sits
  // in (the turtle can move to another window) may be half destroyed already
  if (!window_ || e->type() == QEvent::Destroy) return false;
  if (watched == window_->Canvas()) return CanvasEvent(e);
  KivObject* obj = ObjectOf(watched);
  // A control that now sits in another window gets its event untouched, and no procedure of this
  // window runs for it.
  if (!obj || obj->Window() != window_) return false;
  const FamilyEventSpec* spec = EventSpecOf(obj->ControlName());
  if (!spec) return false;
  return ControlEvent(obj, *spec, watched, e);
}

// The turtle runs procedures named without window, object or type word: 「クリック」, 「をダブルクリック」.
bool InputRouter::TurtleEvent(KivObject* obj, QEvent* e) {
  QPointer<KivWindow> w = window_;
  const char16_t* name = nullptr;
  // The release is compared with the remembered press before the press is forgotten, so these
  // tests must stay in this order. After a double click the second release finds no press and
  // gives no further クリック.
  if (e->type() == QEvent::MouseButtonPress) pressedOn_ = obj;
  if (e->type() == QEvent::MouseButtonRelease && pressedOn_ == obj) name = u"クリック";
  if (e->type() == QEvent::MouseButtonDblClick) name = u"をダブルクリック";
  if (e->type() == QEvent::MouseButtonRelease) pressedOn_ = nullptr;
  if (!name || KIV().StopFlag) return false;
  RunProcedureEntry(FindProcedure(QString::fromUtf16(name)), w->Facade());
  // The event goes on to the turtle's widget unless the procedure destroyed the window.
  return !w;
}

// A picture box lays out the objects anchored in it, then runs の大きさが変わる.
void InputRouter::PictureResized(KivObject* obj) {
  QPointer<KivWindow> w = window_;
  if (!w->isVisible()) return;
  w->RelayoutAnchors(obj->Widget());
  if (w) w->RunEvent(QStringLiteral("ピクチャー"), QStringLiteral("の大きさが変わる"), obj);
}

bool InputRouter::ControlEvent(KivObject* obj, const FamilyEventSpec& spec, QObject* watched, QEvent* e) {
  const QString type = QString::fromUtf16(spec.typeWord);
  QPointer<KivWindow> w = window_;
  QPointer<KivObject> o = obj;
  QWidget* widget = obj->Widget();
  if (obj->ControlName() == QLatin1String("MainIcon")) return TurtleEvent(obj, e);
  if (e->type() == QEvent::Resize && watched == widget && obj->ControlName() == QLatin1String("Picture1")) {
    // A shown box's resize comes at once. One sized while hidden comes late,
    // when shown, without an old size: it counts only against the size last
    // seen shown, and not at all once the window was hidden meanwhile.
    if (!window_->isVisible()) return false;
    const QSize now = widget->size();
    const auto seen = shownSizes_.constFind(obj->Id());
    // Qt leaves the old size invalid on a widget's first resize, and that is how the late one is
    // recognised.
    const bool late = !static_cast<QResizeEvent*>(e)->oldSize().isValid();
    // With 100 x 80 last seen, a late 100 x 80 runs nothing and a late 120 x 80 runs the
    // procedure. Without a remembered size, as after the Hide in CanvasEvent, a late resize runs
    // nothing.
    const bool changed = !late || (seen != shownSizes_.constEnd() && *seen != now);
    // Stored before the procedure runs, since that may resize the box again and must be compared
    // with the present size. The iterator seen is not used after this insertion.
    shownSizes_.insert(obj->Id(), now);
    if (changed) PictureResized(obj);
    return false;
  }
  // positions are the control's own pixels, also when an input child took the event
  auto local = [&](QMouseEvent* m) {
    auto* from = qobject_cast<QWidget*>(watched);
    const QPoint p = m->position().toPoint();
    return from && from != widget ? from->mapTo(widget, p) : p;
  };
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      if (!spec.mouse) return false;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint p = local(m);
      // Only families with mouse events get this far, so a PressRelease click needs spec.mouse to
      // be set as well.
      pressedOn_ = obj;
      w->X_MouseDown(type, obj, ButtonOf(m->button()), p.x(), p.y());
      // True stops the event: once a procedure has destroyed the window or the control, Qt must
      // not deliver it to the widget. The other mouse cases end the same way.
      return !w || !o;
    }
    case QEvent::MouseMove: {
      if (!spec.mouse) return false;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint p = local(m);
      w->X_MouseMove(type, obj, ButtonsOf(m->buttons()), p.x(), p.y());
      return !w || !o;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint p = local(m);
      const int button = ButtonOf(m->button());
      // A press and release count as a click only when both belong to this control and the release
      // lies within it. Dragging out and letting go still runs the mouse-up procedure, with a
      // position outside the control.
      const bool inside = widget->rect().contains(p) && pressedOn_ == obj;
      pressedOn_ = nullptr;
      // This click comes before the mouse-up procedure, while a PressRelease click comes after it.
      // Either procedure can close the window or remove the control, hence the tests of w and o in
      // between.
      if (spec.click == C::OptionRelease && button != 2) w->RunEvent(type, QStringLiteral("をクリック"), obj);
      if (spec.mouse && w && o) w->X_MouseUp(type, obj, button, p.x(), p.y());
      if (spec.click == C::PressRelease && inside && w && o) w->RunEvent(type, QStringLiteral("をクリック"), obj);
      return !w || !o;
    }
    // Qt sends this in place of the second press, so pressedOn_ stays empty and the second release
    // adds no PressRelease click. An OptionRelease control does get its をクリック again on that
    // release.
    case QEvent::MouseButtonDblClick:
      if (spec.dblClick) {
        if (spec.click == C::OptionRelease && !w->isVisible()) return false;
        w->RunEvent(type, QStringLiteral("をダブルクリック"), obj);
      }
      return !w || !o;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      // Switching to another window or opening a menu moves the focus only for a while; for the
      // program the control has neither been left nor entered.
      if (!spec.focus || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      if (e->type() == QEvent::FocusIn) w->X_Enter(type, obj);
      else w->X_Leave(type, obj);
      return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return KeyEvent(obj, &spec, watched, e);
    case QEvent::InputMethod:
      return CommitEvent(obj, spec, watched, e);
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* d = static_cast<QDropEvent*>(e);
      if (!spec.drop || DroppedFilesOf(d->mimeData()).isEmpty()) {
        // Returning true keeps the drag from the widget's own handling, so an edit box that would
        // take dragged text refuses it here.
        d->ignore();
        return true;
      }
      // Copying is set so that the source of the drag does not treat its files as moved.
      d->setDropAction(Qt::CopyAction);
      d->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      const QStringList files = DroppedFilesOf(d->mimeData());
      d->acceptProposedAction();
      if (spec.drop) w->FireFileDrop(type, obj, files);
      return true;
    }
    default:
      return false;
  }
}

bool InputRouter::CanvasEvent(QEvent* e) {
  QPointer<KivWindow> w = window_;
  switch (e->type()) {
    case QEvent::Hide:
      // the program hid the window (a minimise is spontaneous): its boxes keep their places until resized again
      if (!e->spontaneous()) shownSizes_.clear();
      return false;
    case QEvent::MouseButtonPress:
      // Controls and canvas share pressedOn_, so a press on one and a release on the other is no
      // click for either.
      pressedOn_ = w->Canvas();
      w->Form_MouseDown(ButtonOf(static_cast<QMouseEvent*>(e)->button()));
      return !w;
    case QEvent::MouseMove: {
      const QPointF p = static_cast<QMouseEvent*>(e)->position();
      w->Form_MouseMove(qRound(p.x()), qRound(p.y()));
      return !w;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const bool inside = pressedOn_ == w->Canvas() && w->Canvas()->rect().contains(m->position().toPoint());
      pressedOn_ = nullptr;
      w->Form_MouseUp(ButtonOf(m->button()));
      if (inside && w) w->RunWindowEvent(QStringLiteral("をクリック"));
      return !w;
    }
    case QEvent::MouseButtonDblClick:
      w->RunWindowEvent(QStringLiteral("をダブルクリック"));
      return !w;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // a key a control left unhandled comes up to the canvas: its procedures ran already
      QWidget* focus = QApplication::focusWidget();
      // When the focus is on a control inside the canvas, ControlEvent has already run the
      // window's key procedures, and running them here would do so twice. With the focus elsewhere
      // only the window's procedures run, as there is no control.
      if (focus && focus != w->Canvas() && w->Canvas()->isAncestorOf(focus)) return false;
      return KeyEvent(nullptr, nullptr, w->Canvas(), e);
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Qt hands a drop on a control that takes none (a label) up to the canvas: it is refused
      auto* d = static_cast<QDropEvent*>(e);
      if (DroppedFilesOf(d->mimeData()).isEmpty() || w->Canvas()->childAt(d->position().toPoint())) d->ignore();
      else d->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      if (w->Canvas()->childAt(d->position().toPoint())) return true;
      const QStringList files = DroppedFilesOf(d->mimeData());
      d->acceptProposedAction();
      if (!files.isEmpty()) w->Form_DragDrop(files);
      return true;
    }
    default:
      return false;
  }
}

// The text an input method commits is typed one character at a time, each
// through the procedures as a key press; what they leave is committed.
bool InputRouter::CommitEvent(KivObject* obj, const FamilyEventSpec& spec, QObject* watched, QEvent* e) {
  auto* ime = static_cast<QInputMethodEvent*>(e);
  const QString commit = ime->commitString();
  // The replacement sent below passes this filter too and is let through by replaying_. Text still
  // being composed is left to the widget.
  if (replaying_ || commit.isEmpty() || !ime->preeditString().isEmpty()) return false;
  QPointer<KivWindow> w = window_;
  QPointer<KivObject> o = obj;
  QPointer<QObject> target = watched;
  const QString type = QString::fromUtf16(spec.typeWord);
  QString out;
  for (QChar ch : commit) {
    const int c0 = TypedCharCode(ch);
    int c = c0;
    // The procedures change c in place, and 0 drops the character. If they drop the b of "abc",
    // "ac" is committed.
    w->Form_KeyPress(c);
    // With the receiver gone the event ends here, and the characters not yet handled are dropped
    // with it.
    if (!w || !o || !target) return true;
    if (spec.keys == KeyMode::All) {
      w->X_KeyPress(type, obj, c);
      if (!w || !o || !target) return true;
    }
    if (spec.swallowEnter && c == 13 && qobject_cast<QLineEdit*>(target.data())) c = 0;
    // An untouched character is kept as it came, not converted back from its code.
    if (c != 0) out += c == c0 ? QString(ch) : TypedCharText(c);
  }
  // When nothing was changed the original event goes on, with its other attributes.
  if (out == commit) return false;
  QInputMethodEvent replacement;
  // An empty result is sent as well: an event without any text still ends the composition shown in
  // the widget.
  replacement.setCommitString(out);
  replaying_ = true;
  QCoreApplication::sendEvent(target, &replacement);
  replaying_ = false;
  return true;
}

// The window's procedures first, then the control's; then the key goes on,
// replaced, or not at all.
bool InputRouter::KeyEvent(KivObject* obj, const FamilyEventSpec* spec, QObject* watched, QEvent* e) {
  if (replaying_) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  QPointer<KivWindow> w = window_;
  QPointer<KivObject> o = obj;
  QPointer<QObject> target = watched;
  const QString type = spec ? QString::fromUtf16(spec->typeWord) : QString();
  const bool press = e->type() == QEvent::KeyPress;
  // A key without a virtual key code gives 0. It skips the key-down and key-up procedures, but its
  // character still goes through the key-press ones.
  const int k0 = VirtualKeyOfQtKey(ke->key(), ke->modifiers() & Qt::KeypadModifier);
  // The control's procedure receives k and shift as the window's procedure left them.
  int k = k0, shift = MaskOf(ke->modifiers());
  const bool controlKeys = spec && spec->keys != KeyMode::None;
  // For a key on the canvas obj is null from the start, which does not count as a control gone.
  auto gone = [&] { return !w || !target || (obj && !o); };
  if (k0) {
    if (press) w->Form_KeyDown(k, shift);
    else w->Form_KeyUp(k, shift);
    if (gone()) return true;
    if (controlKeys) {
      if (press) w->X_KeyDown(type, obj, k, shift);
      else w->X_KeyUp(type, obj, k, shift);
      if (gone()) return true;
    }
  }
  // A procedure set the key to 0: it is swallowed, and no key-press procedure runs for it.
  if (k0 && k == 0) return true;
  QString text = ke->text();
  // A key exchanged for another brings its own text, so the key-press procedures below see the new
  // key's character.
  if (k != k0) QtKeyOfVirtualKey(k, text);
  if (press && text.size() == 1) {
    const int c0 = TypedCharCode(text.at(0));
    int c = c0;
    w->Form_KeyPress(c);
    if (gone()) return true;
    if (spec && spec->keys == KeyMode::All) {
      w->X_KeyPress(type, obj, c);
      if (gone()) return true;
    }
    // Tested after the procedures and with their result, so a program that changes or drops Enter
    // keeps the button from being pressed. Ctrl and Alt are excluded because a combination such as
    // Ctrl+M can also carry character 13.
    if (!ke->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier) && PressDialogButton(w, obj, c))
      return true;
    // In a line edit of such a family Enter is dropped only now, after the procedures and the
    // window's button had their turn.
    if (spec && spec->swallowEnter && c == 13 && qobject_cast<QLineEdit*>(target.data())) c = 0;
    if (c == 0) return true;
    if (c != c0) text = TypedCharText(c);
  }
  // Nothing was changed, so the widget gets the original event.
  if (k == k0 && text == ke->text()) return false;
  QString ignored;
  // If only the character was changed, say from a to A, the Qt key stays and just the text
  // differs. The text is already settled here, so the one this lookup returns is not used.
  const int qtKey = k == k0 ? ke->key() : QtKeyOfVirtualKey(k, ignored);
  QKeyEvent replacement(e->type(), qtKey, ModifiersOf(shift), text, ke->isAutoRepeat());
  // Sending brings the replacement back to this filter, where replaying_ keeps the procedures from
  // running again. The original event is then stopped by returning true.
  replaying_ = true;
  QCoreApplication::sendEvent(target, &replacement);
  replaying_ = false;
  return true;
}

}  // namespace kiv
