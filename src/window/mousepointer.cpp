#include "window/mousepointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <iterator>

#include "engine/core.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "platform/textfile.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// Pointer numbers 1..15 by the Qt cursor that shows each; 5 (移動) and 15
// (サイズ変更) show the same cursor, so reading a cursor back gives 5.
constexpr Qt::CursorShape PointerShapes[] = {
    Qt::ArrowCursor,    Qt::ArrowCursor,     Qt::CrossCursor,   Qt::IBeamCursor,     Qt::DragMoveCursor,
    Qt::SizeAllCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
    Qt::UpArrowCursor,  Qt::WaitCursor,      Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor,
    Qt::SizeAllCursor};

bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The object that keeps a target's own pointer picture and number: the
// widget of a program object, the application for none.
QObject* PointerHolder(QObject* target) {
  if (!target) return QCoreApplication::instance();
  if (KivObject* o = qobject_cast<KivObject*>(target))
    if (QWidget* w = o->Widget()) return w;
  return target;
}

QCursor LoadPointerPicture(const QString& file) {
  if (!HasGui() || !IsFileSystemName(file)) Fail(QStringLiteral("cannot load the pointer"));
  QPixmap picture(ToFsPath(file));
  if (picture.isNull()) Fail(QStringLiteral("cannot load the pointer"));
  return QCursor(picture);
}

}  // namespace

bool PointerShapeOf(int number, Qt::CursorShape& shape) {
  if (number < 1 || number >= int(std::size(PointerShapes))) return false;
  shape = PointerShapes[number];
  return true;
}

int PointerNumberOf(Qt::CursorShape shape) {
  for (int n = 1; n < int(std::size(PointerShapes)); ++n)
    if (PointerShapes[n] == shape) return n;
  return CustomPointer;
}

// Names come first: テキスト選択 and サイズ変更 would otherwise be taken for
// file names, and ２重の四角形 for the number it begins with.
qint16 ResolveMousePointer(QString& text, QObject* target) {
  const int named = GetResNumber(ResMousePointers, text);
  if (named >= 0) return qint16(named);
  qint16 n = 0;
  if (!ToInt16(ToNumber(text), n)) FailOverflow();
  if (n != 0 || text.size() <= 3) return n;
  PointerHolder(target)->setProperty("MouseIcon", QVariant::fromValue(LoadPointerPicture(text)));
  return CustomPointer;
}

void SetMousePointer(QObject* target, int number) {
  QObject* holder = PointerHolder(target);
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (number != 0 && number != CustomPointer && !PointerShapeOf(number, shape))
    Fail(QStringLiteral("no such pointer"));
  const QVariant own = holder->property("MouseIcon");
  const bool custom = number == CustomPointer && own.canConvert<QCursor>();
  const bool standard = number == 0 || (number == CustomPointer && !custom);
  const QCursor cursor = custom ? own.value<QCursor>() : QCursor(shape);
  holder->setProperty("MousePointer", number);
  if (QWidget* w = qobject_cast<QWidget*>(holder)) {
    if (standard) w->unsetCursor();
    else w->setCursor(cursor);
    return;
  }
  if (!HasGui()) return;
  while (standard && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (standard) return;
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(cursor);
  else QGuiApplication::setOverrideCursor(cursor);
}

}  // namespace kiv
