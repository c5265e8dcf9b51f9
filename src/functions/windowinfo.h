// The system functions that read the screen, the pointer, the keyboard, the
// clipboard, the fonts and the turtle: the window side's part of the list.
#pragma once
#include <QString>

namespace kiv {

void FnScreenMouseX(QString& result, QString& args);
void FnScreenMouseY(QString& result, QString& args);
void FnKeyState(QString& result, QString& args);
void FnScreenWidth(QString& result, QString& args);
void FnScreenHeight(QString& result, QString& args);
void FnMouseCursor(QString& result, QString& args);
void FnActiveWindowTitle(QString& result, QString& args);
void FnRunningWindowList(QString& result, QString& args);
void FnFontList(QString& result, QString& args);
void FnClipboardText(QString& result, QString& args);
void FnTurtleX(QString& result, QString& args);
void FnTurtleY(QString& result, QString& args);
void FnTurtleCanvas(QString& result, QString& args);
void FnPixelColor(QString& result, QString& args);
void FnTurtleColor(QString& result, QString& args);

}  // namespace kiv
