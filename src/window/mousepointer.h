// Mouse pointers by number, by the names of resource table 207, or by a cursor
// or icon file. The numbers are the language's: 0 default, 1 arrow … 15
// size-all, 99 the target's own picture.
#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kiv {

inline constexpr int CustomPointer = 99;

// The Qt cursor that shows a pointer number 1..15; false for any other number.
bool PointerShapeOf(int number, Qt::CursorShape& shape);
// The pointer number of a Qt cursor; 99 for a picture or a shape without one.
int PointerNumberOf(Qt::CursorShape shape);

// The pointer number of the text: a name of table 207 gives its number, a
// number (full-width digits too) itself; a text of more than three characters
// that is neither is loaded as a picture file and becomes the target's own
// pointer picture (99). `target` is a program object or its widget; none
// means the application. A file that cannot be loaded, or a number outside
// the 16-bit range, fails the step and changes nothing.
qint16 ResolveMousePointer(QString& text, QObject* target);

// Shows the pointer over the target (none: over every window of the
// application, until the end of the run). 0 is the default pointer; 99 the
// picture ResolveMousePointer loaded (the default when there is none); other
// numbers fail. The target's widget keeps the number as "MousePointer".
void SetMousePointer(QObject* target, int number);

}  // namespace kiv
