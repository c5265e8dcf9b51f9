// Finding the objects of a program by the names it gives them: それ, これ,
// 「ウィンドウ２のボタン１」, type word and number, and the special names.
#pragma once
#include <QString>

class QObject;

namespace kiv {

class KivObject;
class KivWindow;

// The object the text names; it becomes それ. `posOfNo` −1: the text is one
// reference; otherwise it may go on with 「の」 and a setting word, and on
// return holds the position (1-based) of the 「の」 that ends the name.
KivObject* FindObject(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo);
// FindObject of one whole reference; the caller's text stays as it is.
KivObject* FindObjectNamed(const QString& text, bool quiet);
// For 「ＡのＢ」: the object of Ａ (found quietly), Ａ and Ｂ.
KivObject* SplitObjSetting(QString& text, QString& objText, QString& settingText, bool refuseWithoutNo);
// The object named after 「ウィンドウ名の」 in the window; `pos` moves past its name.
KivObject* GetChildWindow(KivWindow* window, const QString& text, qsizetype& pos);
// Special names and type word + number on the window. `reported` is set when
// it showed a message of its own.
KivObject* GetObjByName(KivWindow* window, QString text, QString& normalisedName, qsizetype& posOfNo, bool cutAtNo,
                        bool& reported);

// The web-browser control a text names, or none.
QObject* FindBrowserObject(const QString& name);
// True when the name names an object of the program. Quiet.
bool ObjectExists(const QString& name);
}  // namespace kiv
