/*
 * Keeps two registries of a window in step: CollObj leads from a name's key to the object,
 * CollObAlias from an object's id to its name. Registration writes both, and ObjectDisplayName
 * reads the alias first, then falls back to a name built from the control type and its number. The
 * other functions count the objects of a kind and check or split name text without touching the
 * registries.
 */
#include "window/names.h"

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/textkit.h"
#include "platform/jpconv.h"
#include "window/controltypes.h"
#include "window/objectstate.h"

namespace kiv {

void RegisterObjectName(KivWindow* window, KivObject* obj, QString& name) {
  // The full-width form goes back into the caller's string even when the window has no registries.
  name = FullWidthOf(name);
  if (!window || !window->CollObj || !window->CollObAlias) return;
  const QString key = ObjectNameKey(name);
  if (obj) {
    window->CollObj->PutObject(key, name, obj);
    const QString id = KivCollection::IdKey(obj->Id());
    // The first name wins here: registering the same object under a second name adds a key to
    // CollObj, but the object still displays under its first name.
    if (!window->CollObAlias->Find(id)) window->CollObAlias->PutObject(id, name, obj);
    return;
  }
  // The alias row is keyed by the object's id, so it has to go while CollObj still leads from the
  // name to the object.
  if (auto* item = qobject_cast<KivObject*>(window->CollObj->Object(key)))
    window->CollObAlias->Remove(KivCollection::IdKey(item->Id()));
  window->CollObj->Remove(key);
}

void RegisterWindow(KivObject* obj, const QString& name) {
  Objects().WindowList.PutObject(ObjectNameKey(name), name, obj);
}

namespace {

// Rows that give the whole answer as it is, or none.
bool WholeAnswer(const KivObject* obj, QString& answer) {
  if (KivWindow* w = obj->AsWindow()) {
    answer = w->WindowName.isEmpty() ? w->WindowType : w->WindowName;
    return true;
  }
  if (obj == Objects().DialogObject) {
    answer = QStringLiteral("選択ウィンドウ");
    return true;
  }
  // A plug-in wrapper answers to the name the program gave it.
  if (obj->inherits("kiv::KivPluginObject")) {
    answer = obj->property("KIVObName").toString();
    return true;
  }
  return false;
}

}  // namespace

QString ObjectDisplayName(const KivObject* obj) {
  if (!obj) return QString();
  KivWindow* parent = obj->AsWindow() ? nullptr : obj->Window();
  // A window, or an object without one, is looked up in the current window's registry.
  if (!parent) parent = KIV().CurrentWindow.data();
  if (parent && parent->CollObAlias)
    if (const KivCollection::Entry* e = parent->CollObAlias->Find(KivCollection::IdKey(obj->Id()))) return e->name;
  QString answer;
  if (WholeAnswer(obj, answer)) return answer;
  const QString& control = obj->ControlName();
  qsizetype matched = 0;
  const ControlType* type = ControlTypeOf(control, &matched);
  if (!type || !type->display) return QString();
  QString word = QString::fromUtf16(type->display);
  // Bare and RawRest return at once and keep their text as it is; Rest and Index go on to be
  // widened, so the word ボタン with index 3 gives ボタン３. A negative index adds no number.
  switch (type->suffix) {
    case DisplaySuffix::Bare:
      return word;
    case DisplaySuffix::RawRest:
      return word + control.mid(matched);
    case DisplaySuffix::Rest:
      word += control.mid(matched);
      break;
    case DisplaySuffix::Index:
      if (obj->Index() >= 0) word += QString::number(obj->Index());
      break;
  }
  return FullWidthOf(word);
}

QString ObjectCountOfKind(const KivObject* obj) {
  if (!obj || obj->ControlName().isEmpty()) Fail(QStringLiteral("no control name"));
  KivWindow* window = obj->Window();
  if (!window) Fail(QStringLiteral("no window"));
  const QString& control = obj->ControlName();
  qsizetype n = 0;
  qsizetype matched = 0;
  if (const ControlType* type = ControlTypeOf(control, &matched); type && type->Runtime()) {
    // run-time controls: the live ones of the same class on that window
    const QString kind = control.left(matched);
    for (KivObject* o : window->findChildren<KivObject*>())
      if (o->ControlName().startsWith(kind) && o->Index() != 0) ++n;
    return QString::number(n);
  }
  n = window->Elements(control).size() - 1;
  return QString::number(qMax<qsizetype>(0, n));
}

bool CheckObjectName(const QString& name, int mode, bool allowNumeric, const QString& label) {
  const QString forbidden = mode == 2 ? QStringLiteral("の、,。（）［］") : QStringLiteral("、,。（）［］");
  bool bad = false;
  for (QChar c : name)
    if (forbidden.contains(c)) bad = true;
  if (!allowNumeric && IsNumeric(name, true)) bad = true;
  if (bad && !label.isEmpty())
    RaiseErrorText(label + QStringLiteral("には、指定できない文字が含まれています。\r\n") + name, 999, IconExclamation);
  return bad;
}

void SplitObjNumber(const QString& name, QString& word, QString& digits) {
  // Scans back over half-width and full-width digits: ボタン１２ stops with start at 3. Digits further
  // inside stay in the word, and a name without trailing digits gives empty digits.
  qsizetype start = name.size();
  while (start > 0) {
    const QChar c = name[start - 1];
    if (!((c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９'))) break;
    --start;
  }
  if (start == 0) Fail(QStringLiteral("no word before the number"));
  word = name.left(start);
  digits = name.mid(start);
}

}  // namespace kiv
