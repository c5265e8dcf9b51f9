// The window template's tables: its control families (the template rows) and
// the type words of the object factory (ObjectTypeTable).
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

struct TemplateRow {
  const char* name;           // Command1 …
  bool family;                // an indexed family; else a single control
  ControlFactory make;
  MemberValue settings[6];    // applied to element 0 in this order
  int width, height;          // pixels (15 twips each)
  const FamilyEventSpec* events;
};

std::span<const TemplateRow> TemplateRows();
const TemplateRow* TemplateRowOf(const QString& name);

// The rows of the object factory, tested as exact prefixes in this order.
struct ObjectTypeRow {
  const char16_t* word;
  const char* family;        // a template family; else a run-time control class
  const char* classId;
  const char* prefix;        // control name prefix of the run-time class (ExLV …)
  MemberValue initial[4];    // set on a new run-time control, each skipped when it fails
  enum Special { Plain, Turtle, Timer } special;
};

std::span<const ObjectTypeRow> ObjectTypeTable();
// The first row whose word begins the name; none for a plug-in name.
const ObjectTypeRow* ObjectTypeOf(const QString& name);

// The factories of run-time control classes by class text. Later parts of the
// engine register their widgets here; a class without one is not installed.
void RegisterControlClass(const QString& classId, ControlFactory make);
ControlFactory ControlClassOf(const QString& classId);
// A run-time control of the class on the window, named prefix + index (ExLV3);
// none when the class is not installed.
KivObject* AddControl(KivWindow* window, int index, const QString& classId, const QString& namePrefix);

}  // namespace kiv
