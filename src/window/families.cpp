/*
 * Builds the widgets behind the program's controls and says how their events are delivered. A
 * maker creates its widget or other Qt object, sets it up and hands it to a facade, which is what
 * the rest of the engine works with. The event rows are constant data that the makers do not read.
 * Run-time classes take another path: AddControl asks ControlClassOf for a factory, which prefers
 * a registered one to the class's own row, and calls it with the window's canvas as parent.
 */
#include "window/families.h"
#include "window/controltypes.h"
#include "window/graphicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <climits>

#include "engine/subsystems.h"
#include "platform/drives.h"
#include "window/canvas.h"
#include "window/controls.h"
#include "window/events.h"
#include "window/hostpanel.h"
#include "window/kivwindow.h"
#include "window/widgets.h"

namespace kiv {

namespace {

// Puts the maker's arguments into the order the facade constructors take. The widget travels as a
// plain QWidget, so a facade that needs the exact kind has to cast it back, as KivButtonObject
// does through FaceOf.
template <class Facade>
KivObject* Wrap(QWidget* w, KivWindow* window, const QString& name, int index) {
  return new Facade(w, name, index, window);
}

}  // namespace

KivObject* MakeButton(KivWindow* win, QWidget* parent, const QString& name, int index) {
  // KivButtonObject finds its painted face by a cast to KivGraphicButton; over a plain QPushButton
  // the picture and mask would be stored but not shown.
  auto* b = new KivGraphicButton(parent);
  // Qt makes push buttons in a dialog auto-default, which lets Enter press them from another
  // field. Turning it off prevents that.
  b->setAutoDefault(false);
  return Wrap<KivButtonObject>(b, win, name, index);
}

KivObject* MakeLineEdit(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* e = new QLineEdit(parent);
  // A QLineEdit stops at 32767 characters unless told otherwise, and longer text would be cut.
  e->setMaxLength(INT_MAX);
  return Wrap<KivTextObject>(e, win, name, index);
}

KivObject* MakeTextEdit(KivWindow* win, QWidget* parent, const QString& name, int index) {
  // Shares its facade with the one-line field, so KivTextObject must cope with both QLineEdit and
  // QPlainTextEdit.
  return Wrap<KivTextObject>(new QPlainTextEdit(parent), win, name, index);
}

KivObject* MakePictureBox(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivPictureObject>(new KivPictureBox(parent), win, name, index);
}

// Picture2: the host panel of a plug-in control.
KivObject* MakePanel(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* f = new KivHostPanel(parent);
  return Wrap<KivPictureObject>(f, win, name, index);
}

KivObject* MakeImage(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivImageObject>(new KivImageWidget(parent), win, name, index);
}

KivObject* MakeTurtleImage(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* i = new KivImageWidget(parent);
  // The picture is fetched once, when the widget is made; apart from it the turtle is an ordinary
  // image with the ordinary image facade.
  i->setPixmap(TurtlePicture());
  return Wrap<KivImageObject>(i, win, name, index);
}

KivObject* MakeLabel(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* l = new QLabel(parent);
  // Without a fill of its own the label lets its parent's background show through, and NoFocus
  // keeps it out of the Tab order.
  l->setAutoFillBackground(false);
  l->setFocusPolicy(Qt::NoFocus);
  return Wrap<KivLabelObject>(l, win, name, index);
}

KivObject* MakeCombo(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivComboObject>(new QComboBox(parent), win, name, index);
}

KivObject* MakeEditCombo(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* c = new QComboBox(parent);
  // Editable gives the box a line edit, so its text may be one that matches no item.
  c->setEditable(true);
  return Wrap<KivComboObject>(c, win, name, index);
}

KivObject* MakeList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivListObject>(new QListWidget(parent), win, name, index);
}

KivObject* MakeCheck(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivCheckObject>(new KivCheckBox(parent), win, name, index);
}

KivObject* MakeOption(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivOptionObject>(new KivOptionButton(parent), win, name, index);
}

KivObject* MakeFrame(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivCaptionObject>(new QGroupBox(parent), win, name, index);
}

KivObject* MakeHScroll(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivScrollObject>(new QScrollBar(Qt::Horizontal, parent), win, name, index);
}

KivObject* MakeVScroll(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivScrollObject>(new QScrollBar(Qt::Vertical, parent), win, name, index);
}

// The mount roots, "/" (drive C) first.
KivObject* MakeDriveList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  auto* c = new QComboBox(parent);
  // Adding to an empty box makes item 0 current. Filling it before the facade is made means that
  // this first change of index is over before the program's events are connected.
  c->addItems(MountRoots());
  return Wrap<KivDriveListObject>(c, win, name, index);
}

KivObject* MakeFolderList(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivFolderListObject>(new KivFolderList(parent), win, name, index);
}

KivObject* MakeShape(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivShapeObject>(new KivShapeWidget(parent), win, name, index);
}

KivObject* MakeLine(KivWindow* win, QWidget* parent, const QString& name, int index) {
  return Wrap<KivLineObject>(new KivLineWidget(parent), win, name, index);
}

// A QTimer is no widget, so Wrap does not fit and the parent goes unused; the parameter stays
// because makers share the ControlFactory signature. The window owns the timer and deletes it with
// itself.
KivObject* MakeTimer(KivWindow* win, QWidget*, const QString& name, int index) {
  return new KivTimerObject(new QTimer(win), name, index, win);
}

// The action is owned by the window, like the timer, and likewise has no use for a parent widget.
KivObject* MakeMenuAnchor(KivWindow* win, QWidget*, const QString& name, int index) {
  return new KivMenuAnchorObject(new QAction(win), name, index, win);
}

namespace {
using C = ClickSource;
using Ch = ChangeSource;
using K = KeyMode;
}  // namespace

// How each family's events reach the program: type word, click, dblclick,
// change, scroll, focus, keys, mouse, drop, visibleGuard, setsCurrentWindow,
// swallowEnter.
const FamilyEventSpec kCommand1Events{u"ボタン", C::Clicked, false, Ch::None, false, true, K::None, true, false, false, true, false};
// The two button rows are equal, and they alone set setsCurrentWindow.
const FamilyEventSpec kCommand2Events{u"ボタン", C::Clicked, false, Ch::None, false, true, K::None, true, false, false, true, false};
// Read by position: click from press and release, double click, text changes, no scroll, focus,
// all keys, mouse, drop and visibleGuard on, setsCurrentWindow off, swallowEnter on. No other row
// has swallowEnter.
const FamilyEventSpec kText1Events{u"テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, true};
// Differs from the one-line field in its word and in swallowEnter being off, since Enter starts a
// new line in a multi-line text.
const FamilyEventSpec kText2Events{u"文章テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, false};
const FamilyEventSpec kText3Events{u"文章テキスト", C::PressRelease, true, Ch::TextChanged, false, true, K::All, true, true, true, false, false};
// Pictures and images take mouse and drop events but neither focus nor keys; labels and frames
// lack drop as well.
const FamilyEventSpec kPicture1Events{u"ピクチャー", C::PressRelease, true, Ch::None, false, false, K::None, true, true, false, false, false};
const FamilyEventSpec kImage1Events{u"イメージ", C::PressRelease, true, Ch::None, false, false, K::None, true, true, false, false, false};
const FamilyEventSpec kLabel1Events{u"ラベル", C::PressRelease, true, Ch::None, false, false, K::None, true, false, false, false, false};
// The click source is the change of index, not a press of the mouse, and mouse events are off.
const FamilyEventSpec kCombo1Events{u"選択リスト", C::IndexChanged, true, Ch::None, false, true, K::None, false, false, true, false, false};
// Has the same click source as the plain box, with text changes and keys added for its line edit.
const FamilyEventSpec kCombo2Events{u"入力選択リスト", C::IndexChanged, true, Ch::EditTextChanged, false, true, K::All, false, false, true, false, false};
const FamilyEventSpec kList1Events{u"リスト", C::RowChanged, true, Ch::None, true, true, K::All, true, true, false, false, false};
// Check boxes and options use the DownUp key mode instead of All. An option differs in its click
// source and in having a double click.
const FamilyEventSpec kCheck1Events{u"チェック", C::StateChanged, false, Ch::None, false, true, K::DownUp, true, false, true, false, false};
const FamilyEventSpec kOption1Events{u"オプション", C::OptionRelease, true, Ch::None, false, true, K::DownUp, true, false, true, false, false};
const FamilyEventSpec kFrame1Events{u"フレーム", C::PressRelease, true, Ch::None, false, false, K::None, true, false, false, false, false};
// The change of value is the click source and scroll is on too, so both events are open to a
// scroll bar.
const FamilyEventSpec kHScroll1Events{u"横スクロールバー", C::ScrollValue, false, Ch::None, true, true, K::None, false, false, false, false, false};
const FamilyEventSpec kVScroll1Events{u"縦スクロールバー", C::ScrollValue, false, Ch::None, true, true, K::None, false, false, false, false, false};
const FamilyEventSpec kDrive1Events{u"ドライブリスト", C::IndexChanged, false, Ch::None, false, true, K::None, false, false, false, false, false};
const FamilyEventSpec kDir1Events{u"フォルダリスト", C::PathChanged, false, Ch::None, true, true, K::All, true, false, false, false, false};
const FamilyEventSpec kMainIconEvents{u"", C::None, false, Ch::None, false, false, K::None, false, false, false, false, false};
// Sources and flags are all off, so the row supplies no more than the type word.
const FamilyEventSpec kTimer1Events{u"タイマー", C::None, false, Ch::None, false, false, K::None, false, false, false, false, false};

// Registering a class text again replaces its earlier factory.
void RegisterControlClass(const QString& classId, ControlFactory make) {
  KIV_SUBSYSTEM_STATE(ControlClassTable).insert(classId, make);
}

ControlFactory ControlClassOf(const QString& classId) {
  // A class text that is not in the table yields a null pointer, and the lookup goes on to the
  // class's own row. The result is null when neither has a factory, so callers must test it.
  if (ControlFactory make = KIV_SUBSYSTEM_STATE(ControlClassTable).value(classId)) return make;
  const ControlType* row = RuntimeClassOf(classId);
  return row ? row->make : nullptr;
}

KivObject* AddControl(KivWindow* window, int index, const QString& classId, const QString& namePrefix) {
  if (!window) return nullptr;
  ControlFactory make = ControlClassOf(classId);
  if (!make) return nullptr;
  KivObject* obj = nullptr;
  // obj is assigned after make returns, so a failure inside the factory leaves it null and the
  // caller gets the same answer as for a class without a factory.
  SkipFailure([&] { obj = make(window, window->Canvas(), namePrefix + QString::number(index), index); });
  return obj;
}

}  // namespace kiv
