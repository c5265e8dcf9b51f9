// The item and text forms of 消せ.
#include <QComboBox>
#include <QListWidget>

#include "commands/itemcmds.h"
#include "engine/argsplit.h"
#include "engine/eval.h"
#include "engine/statements.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "window/controls.h"

namespace kiv {

namespace {

// A whole number read from an evaluated text; false when it is none.
bool WholeNumber(const QString& text, qint32& out) {
  const QString value = EvalValue(text);
  double n = 0;
  return ParseNumeric(value, n) && ToInt32(n, out);
}

}  // namespace

// A number outside the 32-bit range ends the command silently. Lists and combo boxes are handled
// directly.
void EraseItem(KivObject* obj, const QString& numberText) {
  qint32 n = 0;
  if (!ToInt32(EvalNumber(numberText), n)) return;
  QWidget* w = obj->Widget();
  if (auto* list = qobject_cast<QListWidget*>(w); list && qobject_cast<KivListObject*>(obj)) {
    // takeItem only detaches the item from the list, so the delete is what frees it. Later lines
    // move up by one.
    if (n >= 0 && n < list->count()) delete list->takeItem(n);
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && qobject_cast<KivComboObject*>(obj)) {
    if (n >= 0 && n < combo->count()) combo->removeItem(n);
    return;
  }
  // Any other object takes part only if its class offers RemoveItemAt(int) to the meta-object
  // system; without it nothing happens.
  if (obj->metaObject()->indexOfMethod("RemoveItemAt(int)") < 0) return;
  bool removed = false;
  QMetaObject::invokeMethod(obj, "RemoveItemAt", Q_RETURN_ARG(bool, removed), Q_ARG(int, n));
}

// A 「右」 count beyond the text empties it, as 「左」 does.
void EraseVariableText(StatementRecord& rec) {
  // Each string holds its particle before the binding and that particle's argument after it.
  QString dake = QStringLiteral("だけ"), kara = QStringLiteral("から");
  BindParticlesVar(rec, {&dake, &kara});
  const QString name = rec.WoArg;
  bool notFound = false;
  const QString text = GetVariable(name, notFound);
  if (notFound) {
    ReportNoVariableOrObject(name);
    return;
  }
  qint32 n = 0;
  // A count that is negative or no whole number leaves the variable as it was.
  if (!WholeNumber(dake, n) || n < 0) return;
  QString result;
  if (kara == QStringLiteral("左")) {
    result = text.mid(qMin<qsizetype>(n, text.size()));
  } else if (kara == QStringLiteral("右")) {
    result = text.left(qMax<qsizetype>(0, text.size() - n));
  } else {
    qint32 p = 0;
    if (!WholeNumber(kara, p) || p < 1) return;
    // With "abcde", position 2 and count 2 this joins "a" and "de". The sum is widened so that
    // large values cannot overflow 32 bits, and a position past the end changes nothing.
    result = text.left(p - 1) + text.mid(qsizetype(p - 1) + n);
  }
  SetVariable(name, result);
}

}  // namespace kiv
