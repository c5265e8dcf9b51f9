// How the events of a window reach the program: the family event rows, the
// per-window InputRouter filter and the event counter the test host reads.
#pragma once
#include <QHash>
#include <QObject>
#include <QSize>
#include <QPointer>

namespace kiv {

class KivObject;
class KivWindow;

// Where a family's をクリック comes from.
enum class ClickSource { None, Clicked, StateChanged, IndexChanged, RowChanged, PressRelease, OptionRelease, ScrollValue, PathChanged };
// Where its が変化 comes from.
enum class ChangeSource { None, TextChanged, IndexChanged, EditTextChanged };
enum class KeyMode { None, All, DownUp };

// One row per template family: which Qt events run which procedures.
struct FamilyEventSpec {
  const char16_t* typeWord;
  ClickSource click;
  bool dblClick;
  ChangeSource change;
  bool scroll;          // を移動 from a thumb that moves
  bool focus;
  KeyMode keys;
  bool mouse;
  bool drop;
  bool visibleGuard;    // its click (or change) runs only while the window is shown
  bool setsCurrentWindow;
  bool swallowEnter;
};

// The event procedures running now, nested; 0 outside any event.
int EventDepth();

// The one event filter of a window: it sits on each control, its input
// children and the canvas, and turns Qt's input into the program's events.
class InputRouter : public QObject {
  Q_OBJECT
 public:
  explicit InputRouter(KivWindow* window);
  // Installs the filter and connects the family's signals.
  void Wire(KivObject* obj);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool ControlEvent(KivObject* obj, const FamilyEventSpec& spec, QObject* watched, QEvent* e);
  bool CanvasEvent(QEvent* e);
  bool TurtleEvent(KivObject* obj, QEvent* e);
  bool CommitEvent(KivObject* obj, const FamilyEventSpec& spec, QObject* watched, QEvent* e);
  void PictureResized(KivObject* obj);
  bool KeyEvent(KivObject* obj, const FamilyEventSpec* spec, QObject* watched, QEvent* e);
  QPointer<KivWindow> window_;
  QPointer<QObject> pressedOn_;
  bool replaying_ = false;
  QHash<quint64, QSize> shownSizes_;  // picture boxes, by id  // a replaced key is delivered without running the procedures again
};

const FamilyEventSpec* EventSpecOf(const QString& family);

}  // namespace kiv
