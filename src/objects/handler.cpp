/*
 * Carries out one read or write of a setting, either through a table of word rows or through a Qt
 * property found by name. RunSettingRows walks a handler's rows and calls the matching one's
 * function; ReadMember and WriteMember reach a property through PropertyIndex, which fails before
 * any bad index can be used. Failures leave by the Fail functions, which do not return, so code
 * after them can rely on the check.
 */
#include "objects/handler.h"

#include <QMetaProperty>

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/kivobject.h"

namespace kiv {

void FailNoSetting() { FailNumber(438, QStringLiteral("no such setting")); }
void FailGone() { FailNumber(340, QStringLiteral("control array element does not exist")); }

bool RunSettingRows(SettingRows rows, int mode, KivObject* obj, SettingRequest& req,
                    SettingReply& reply) {
  for (const SettingRow& row : rows) {
    // The match is exact, case included, and the first matching row ends the walk.
    if (req.Name != QStringView(row.word)) continue;
    const bool reading = mode != SettingWrite;
    if ((reading && row.direction == WriteOnly) || (!reading && row.direction == ReadOnly)) {
      // The word exists but not in this direction, so the result is still true; false would tell
      // the caller the word is unknown. A ReadOnly row's write is never called, nor a WriteOnly
      // row's read.
      reply.WrongDirection = -1;
      return true;
    }
    if (reading) reply.Text = row.read(obj, req);
    else row.write(obj, req);
    return true;
  }
  return false;
}

namespace {

int PropertyIndex(const KivObject* obj, const char* member) {
  // Tested first, because metaObject() needs a live object.
  if (!obj) FailGone();
  const int i = obj->metaObject()->indexOfProperty(member);
  if (i < 0) FailNoSetting();
  return i;
}

}  // namespace

QVariant ReadMember(const KivObject* obj, const char* member) {
  const int i = PropertyIndex(obj, member);
  return obj->metaObject()->property(i).read(obj);
}

void WriteMember(KivObject* obj, const char* member, const QVariant& value) {
  const int i = PropertyIndex(obj, member);
  QMetaProperty p = obj->metaObject()->property(i);
  if (!p.isWritable()) FailNoSetting();
  QVariant v = value;
  // whole-number members take the nearest whole number, halves to even
  if (p.metaType().id() == QMetaType::Int && v.metaType().id() == QMetaType::Double) {
    qint32 n = 0;
    // A value such as 3000000000 does not fit in 32 bits and fails here instead of being cut down.
    if (!ToInt32(v.toDouble(), n)) FailOverflow();
    v = n;
  }
  if (!p.write(obj, v)) Fail(QStringLiteral("the member refused the value"));
}

bool IsReadOnlyMember(const KivObject* obj, const char* member) {
  // A null object or a missing member gives -1 and so false; neither counts as read-only.
  const int i = obj ? obj->metaObject()->indexOfProperty(member) : -1;
  return i >= 0 && !obj->metaObject()->property(i).isWritable();
}

QString MemberText(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return BoolText(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return NumberText(value.toDouble());
    default:
      // Text passes unchanged, and a type with no text form gives an empty string.
      return value.toString();
  }
}

}  // namespace kiv
