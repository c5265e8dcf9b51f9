// The object factory of a window (NewObj) and its number-0 objects (GetNullObj).
#include <QFont>

#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/subsystems.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/eventsink.h"
#include "window/controltypes.h"
#include "window/kivwindow.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "window/turtlerecord.h"
#include "window/windowhooks.h"

namespace kiv {

namespace {

// The number part of a name after its type word, as NewObj forms it.
QString NumberValueOf(const ControlType& row, const QString& numberText) {
  if (row.special == ControlType::Timer) return NumberText(EvalNumber(numberText));
  return EvalValue(numberText);
}

// Each setting the control lacks is skipped; `leaveOut` names one not to make.
void ApplyInitialSettings(KivObject* obj, const MemberValue* settings, int count, const char* leaveOut = nullptr) {
  for (int i = 0; i < count && settings[i].member; ++i) {
    if (leaveOut && qstrcmp(settings[i].member, leaveOut) == 0) continue;
    if (obj->HasMember(settings[i].member)) obj->setProperty(settings[i].member, QString::fromUtf16(settings[i].value));
  }
}

KivObject* RegisteredObject(const KivWindow* w, const QString& name) {
  return w->CollObj ? qobject_cast<KivObject*>(w->CollObj->Object(ObjectNameKey(name))) : nullptr;
}

}  // namespace

// Places an object at the window's drawing position; a new one also gets the
// window's font and a picture box the window's background.
void KivWindow::PlaceAtDrawingPosition(KivObject* obj) {
  if (obj->HasMember("Left")) obj->setProperty("Left", int(RoundHalfEven(CurrentX())));
  if (obj->HasMember("Top")) obj->setProperty("Top", int(RoundHalfEven(CurrentY())));
}

KivObject* KivWindow::NewObj(QString& ObjName, const QString& ObAlias, QString& Result) {
  const ControlType* row = ObjectTypeOf(ObjName);
  QString numberValue;
  QString word;
  KivObject* obj = nullptr;
  if (row) {
    word = QString::fromUtf16(row->word);
    numberValue = NumberValueOf(*row, ObjName.mid(word.size()));
    ObjName = word + numberValue;
  } else {
    QString digits;
    SplitObjNumber(ObjName, word, digits);
    if (!PluginClassOf(word) || digits.isEmpty()) {
      RaiseError(103, IconExclamation, ObjName);
      return nullptr;
    }
    numberValue = digits;
  }
  // a name registered already is that object: nothing new is made, it only moves
  KivObject* known = RegisteredObject(this, ObjName);
  if (known) {
    obj = known;
    PlaceAtDrawingPosition(obj);
  } else if (row) {
    qint16 index = 0;
    if (!ToInt16(Prop(word).toDouble() + 1, index)) Fail(QStringLiteral("too many objects of one type"));
    if (!row->Runtime()) {
      const QString family = QLatin1String(row->control);
      if (row->special == ControlType::Turtle)
        Turtle().Sprite = Element(family, Prop(QStringLiteral("KameIcon")).toInt());
      obj = Load(family, index);
      if (obj && row->special == ControlType::Timer) obj->setProperty("Enabled", true);
    } else {
      obj = AddControl(this, index, QLatin1String(row->classId), QLatin1String(row->control));
      if (obj) ApplyInitialSettings(obj, row->settings, int(std::size(row->settings)));
    }
    SetProp(word, index);
    if (obj) {
      PlaceAtDrawingPosition(obj);
      if (QWidget* w = obj->Widget(); w && obj->HasMember("FontName")) w->setFont(font());
      if (obj->ControlName() == QLatin1String("Picture1"))
        obj->setProperty("BackColor", facade_->property("BackColor"));
    }
  } else {
    obj = WindowSide().MakePluginControl(this, ObjName, *PluginClassOf(word));
  }
  if (obj && !known) MakeEventSink(this, obj, row && row->Runtime() ? QLatin1String(row->classId) : QString());
  SetThatObject(obj);
  if (!numberValue.isEmpty()) Result = ObAlias.isEmpty() ? ObjName : ObAlias;
  else if (!ObAlias.isEmpty()) Result = ObAlias;
  else RaiseError(40, IconInformation, QStringLiteral("オブジェクトの番号または別名"));
  return obj;
}


// Neither placed nor made それ. A run-time class is made on this window (the
// one that asks) once; a missing class is tried again at the next request.
KivObject* KivWindow::GetNullObj(const QString& ObjName) {
  if (ObjName.isEmpty()) return nullptr;
  const QString word = ObjName.left(ObjName.size() - 1);
  for (const ControlType& row : ControlTypes()) {
    // the turtle and the timers have no number-0 object
    if (!row.word || word != QStringView(row.word) || row.special != ControlType::Plain) continue;
    if (!row.Runtime()) return Element(QLatin1String(row.control), 0);
    const QString key = QStringLiteral("0:") + QString::fromUtf16(row.word);
    if (auto* kept = qobject_cast<KivObject*>(nullObjects_.Object(key))) return kept;
    KivObject* obj = AddControl(this, 0, QLatin1String(row.classId), QLatin1String(row.control));
    if (!obj) return nullptr;
    ApplyInitialSettings(obj, row.settings, int(std::size(row.settings)), "HideSelection");
    nullObjects_.PutObject(key, ObjName, obj);
    if (CollObj) CollObj->PutObject(ObjectNameKey(ObjName), ObjName, obj);
    return obj;
  }
  return nullptr;
}

}  // namespace kiv
