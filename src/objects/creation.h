// Making and deleting the program's objects: windows, controls and run-time
// controls; and whether an object holds editable text.
#pragma once
#include <QString>

namespace kiv {

class KivObject;
class KivWindow;

// One control of the kind on CurrentWindow, registered under its name when asked.
KivObject* MakeObj(const QString& kindText, const QString& alias, bool reg);
// Windows, menu entries and controls (作る: visible; 使う, 表示: hidden).
KivObject* CreateObjectByKind(QString& kindText, QString& name, bool visible);
// Hides, unregisters and unloads the object.
void DeleteObj(KivObject* obj);
// Text boxes, rich text and combo boxes.
bool IsTextObj(const KivObject* obj);

// A window of a kind text (ウィンドウ２, 固定ウィンドウ …), made or found again.
KivObject* CreateWindowObj(QString& kindText, QString& name, bool show);
// True when the text begins with a window kind word.
bool IsWindowKindText(const QString& text);
// The window named by kind word and number; it becomes CurrentWindow and それ.
KivObject* FindWindowByName(const QString& text);

// The object moves into the client area of a window, picture box or frame;
// fails for any other container.
void MoveIntoContainer(KivObject* obj, KivObject* container);

}  // namespace kiv
