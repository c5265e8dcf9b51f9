// What the common words show on an object: colours, fonts, its picture and
// its place among the window's objects (配置, 表示場所, 階層, ハンドル).
#pragma once
#include "objects/handler.h"

namespace kiv {

// 色, 背景, 透明色, 塗りつぶし色: the colour text parsed once into the member.
void WriteColour(KivObject* obj, const char* member, const QString& raw);
QString ReadColour(KivObject* obj, const char* member);

// フォント名, フォントサイズ and the four switches, on the object's font.
enum class FontPart { Name, Size, Bold, Italic, Underline, Strikeout };
void WriteFontPart(KivObject* obj, FontPart part, const SettingRequest& req);
QString ReadFontPart(KivObject* obj, FontPart part);

// The serial id where the language sees a handle; 0 for a windowless control.
QString HandleText(const KivObject* obj);
// The handle of the object's drawing: windows and picture boxes have one.
QString DrawingHandleText(const KivObject* obj);

// 表示場所: the object moves into the frame, picture box or window named.
void WriteContainer(KivObject* obj, const QString& raw);
QString ReadContainer(KivObject* obj);

// 絵: the picture text is kept under the object's handle.
void WritePicture(KivObject* obj, const QString& value);
QString ReadPicture(KivObject* obj);

// マウスカーソル: a number, a pointer name or a cursor file (99), whose name reads back.
void WritePointer(KivObject* obj, const QString& value);
QString ReadPointer(KivObject* obj);

}  // namespace kiv
