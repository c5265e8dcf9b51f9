// The window template's families: their widgets and event rows, and the
// factories of the run-time control classes. The rows that join them to their
// words and handlers are the object types (window/controltypes.h).
#pragma once
#include <QHash>
#include <QString>
#include <QWidget>
#include <span>

namespace kiv {

class KivObject;
class KivWindow;

// How the events of a family reach the program (window/events.h).
struct FamilyEventSpec;

// One member written on a new object, its value as text.
struct MemberValue {
  const char* member;
  const char16_t* value;
};

// Makes the widget (or timer, or menu entry) of a family element under
// `parent` and its facade.
using ControlFactory = KivObject* (*)(KivWindow* window, QWidget* parent, const QString& controlName, int index);
// The run-time control classes, kept across runs.
using ControlClassTable = QHash<QString, ControlFactory>;

// The widgets of the template families (their rows: app/controltypes.cpp).
KivObject* MakeButton(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeLineEdit(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeTextEdit(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakePictureBox(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakePanel(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeImage(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeTurtleImage(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeLabel(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeCombo(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeEditCombo(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeList(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeCheck(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeOption(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeFrame(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeHScroll(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeVScroll(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeDriveList(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeFolderList(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeShape(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeLine(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeTimer(KivWindow* win, QWidget* parent, const QString& name, int index);
KivObject* MakeMenuAnchor(KivWindow* win, QWidget* parent, const QString& name, int index);

// How the events of each template family reach the program.
extern const FamilyEventSpec kCommand1Events, kCommand2Events, kText1Events, kText2Events, kText3Events,
    kPicture1Events, kImage1Events, kLabel1Events, kCombo1Events, kCombo2Events, kList1Events, kCheck1Events,
    kOption1Events, kFrame1Events, kHScroll1Events, kVScroll1Events, kDrive1Events, kDir1Events, kMainIconEvents,
    kTimer1Events;

// The factories of run-time control classes by class text. Later parts of the
// engine register their widgets here; a class without one is not installed.
void RegisterControlClass(const QString& classId, ControlFactory make);
ControlFactory ControlClassOf(const QString& classId);
// A run-time control of the class on the window, named prefix + index (ExLV3);
// none when the class is not installed.
KivObject* AddControl(KivWindow* window, int index, const QString& classId, const QString& namePrefix);

}  // namespace kiv
