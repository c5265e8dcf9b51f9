// GetObjByName: the special names and the type words with a number.
#include <QApplication>

#include "engine/argsplit.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "objects/creation.h"
#include "objects/devices.h"
#include "objects/objecthooks.h"
#include "objects/lookup.h"
#include "window/controltypes.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// A number part as a 16-bit integer, halves to even; 0 when empty, not numeric or out of range.
qint16 Number16(const QString& part, bool asNumber) {
  if (part.isEmpty()) return 0;
  double v = 0;
  // Timers alone take the EvalNumber way; for the other kinds the part is evaluated to a value
  // first, and a value that does not parse gives 0 instead of an error.
  if (asNumber) v = EvalNumber(part);
  else if (!ParseNumeric(EvalValue(part), v)) return 0;
  qint16 n = 0;
  return ToInt16(v, n) ? n : 0;
}

// Null means either that the text is no special name or that there is nothing to give for it, such
// as no focused control; GetObjByName goes on with the type words in both cases.
KivObject* SpecialName(const QString& text) {
  ObjectState& s = Objects();
  if (text == QStringLiteral("アクティブ") || text == QStringLiteral("アクティブウィンドウ")) {
    // A program running on a bare QCoreApplication has no active window to ask for.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (text == QStringLiteral("アクティブウィンドウ")) return ObjectOf(active);
    QWidget* focus = active ? active->focusWidget() : nullptr;
    return focus ? ObjectOf(focus) : nullptr;
  }
  if (text == QStringLiteral("ウィンドウ０")) return s.MainWindow ? s.MainWindow->Facade() : nullptr;
  if (text == QStringLiteral("選択ウィンドウ")) {
    // Made on first mention and kept in the shared state, so later mentions give the same object.
    if (!s.DialogObject) s.DialogObject = new KivDialogObject();
    return s.DialogObject;
  }
  return nullptr;
}

// プリンタ and プリンタＮ: the current printer; a number names it among the installed ones.
KivObject* PrinterByNumber(const QString& part, bool& reported) {
  ObjectState& s = Objects();
  if (!part.isEmpty()) {
    double v = 0;
    qint16 n = 0;
    if (ParseNumeric(EvalValue(part), v) && ToInt16(v, n)) {
      // Printers count from 1, so 3 gives index 2, while 0 gives -1 and ends in message 303 with
      // the current printer unchanged. The value n serves only as the range test.
      const int index = int(RoundHalfEven(v - 1));
      if (index < 0 || index >= PrinterNames().size()) {
        RaiseError(303, IconExclamation);
        reported = true;
        return nullptr;
      }
      s.CurrentPrinter = index;
    } else {
      // A part that is no number, or does not fit 16 bits, selects the first printer without a
      // message.
      s.CurrentPrinter = 0;
    }
  }
  if (!s.PrinterObject) s.PrinterObject = new KivPrinterObject();
  return s.PrinterObject;
}

// The type words are the lookup words of the object types (window/controltypes.h),
// プリンタ and ドライブ among them.
KivObject* ByTypeWord(KivWindow* window, const ControlType& row, const QString& part, QString& normalisedName,
                      bool& reported, qint16& number, bool& numbered) {
  const QString word = QString::fromUtf16(row.lookup);
  // Printer, drive and turtle are settled here and leave numbered false, so a null from them ends
  // the search in GetObjByName. The other kinds return null with numbered set and the name ready
  // for the registry lookup.
  switch (row.special) {
    case ControlType::Printer:
      return PrinterByNumber(part, reported);
    case ControlType::Drive:
      return DriveObjectOf(EvalValue(part));
    case ControlType::Turtle: {
      KivObject* sprite = window ? window->Element(QStringLiteral("MainIcon"), Number16(part, false)) : nullptr;
      if (sprite && ObjectHooks().TurtleSpriteNamed) ObjectHooks().TurtleSpriteNamed(sprite);
      return sprite;
    }
    default:
      break;
  }
  number = Number16(part, row.special == ControlType::Timer);
  numbered = true;
  // An empty part counts as 0, so the bare word and the word followed by 0 come to the same name.
  normalisedName = word + QString::number(number);
  return nullptr;
}

}  // namespace

// Tries special names, window kinds and type words, then the registries. The normalisedName passed
// in matters: when the text has no type word, that name is looked up as it stands, and an empty
// one gives null.
KivObject* GetObjByName(KivWindow* window, QString text, QString& normalisedName, qsizetype& posOfNo, bool cutAtNo,
                        bool& reported) {
  KIVEngine& e = KIV();
  reported = false;
  if (cutAtNo) {
    // The position counts from 1, with 0 for none: in 箱の幅 it is 2, and left(1) keeps 箱.
    posOfNo = InStrOutside(text, u"の", 1);
    if (posOfNo) text = text.left(posOfNo - 1);
  }
  if (KivObject* special = SpecialName(text)) return special;
  // A text beginning with a window kind word ends here even when no such window is found.
  if (IsWindowKindText(text)) return FindWindowByName(text);
  qint16 number = 0;
  bool numbered = false;
  if (const ControlType* row = LookupTypeOf(text)) {
    const QStringView word(row->lookup);
    if (KivObject* o = ByTypeWord(window, *row, text.mid(word.size()), normalisedName, reported, number, numbered))
      return o;
    if (!numbered) return nullptr;
  }
  if (normalisedName.isEmpty() || !window) return nullptr;
  if (e.HostedMode && numbered) {
    // a debugging host's window makes its objects on first mention
    if (number == 0) return window->GetNullObj(normalisedName);
    return MakeObj(normalisedName, QString(), true);
  }
  if (auto* o = qobject_cast<KivObject*>(Objects().WindowList.Object(ObjectNameKey(normalisedName)))) return o;
  // The window's own collection is asked only when the window count is not 1, and after the shared
  // list, which therefore wins when both know the name.
  if (Objects().WindowCount != 1 && window->CollObj)
    if (auto* o = qobject_cast<KivObject*>(window->CollObj->Object(ObjectNameKey(normalisedName)))) return o;
  // Number 0 falls back to the null object only after both lookups, so an object registered under
  // that name comes first.
  if (numbered && number == 0) return window->GetNullObj(normalisedName);
  return nullptr;
}

}  // namespace kiv
