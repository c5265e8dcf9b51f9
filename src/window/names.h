// Object names: the registries of a window, the window list, the name an
// object answers to, the count of a kind, the check of a chosen name and the
// split of a name into its word and trailing number.
#pragma once
#include <QString>

namespace kiv {

class KivObject;
class KivWindow;

// Registers the object under the name on the window (a taken name goes to the
// newer object), or with none removes the name. The name becomes full-width.
// A window without registries (the main window) registers nothing.
void RegisterObjectName(KivWindow* window, KivObject* obj, QString& name);
// Puts a window (or a library plug-in wrapper) into WindowList under the name.
void RegisterWindow(KivObject* obj, const QString& name);
// The name the program knows the object by (ボタン３, ＯＫ, ウィンドウ２ …).
QString ObjectDisplayName(const KivObject* obj);
// How many objects of the object's kind its window holds (number 0 not counted).
QString ObjectCountOfKind(const KivObject* obj);
// True when the name may not be used; with a label, message 999 says why.
// Mode 0: "、,。（）［］" are forbidden; mode 2: "の" too.
bool CheckObjectName(const QString& name, int mode, bool allowNumeric, const QString& label);
// ボタン１２ → ボタン, １２. A name that is empty or only digits fails.
void SplitObjNumber(const QString& name, QString& word, QString& digits);

}  // namespace kiv
