// The rules the geometry words share, on a window as in a frame: the numbers
// of 位置, 大きさ and 位置と大きさ, and the centre of 中央.
#pragma once
#include <array>

#include "objects/handler.h"

namespace kiv {

// Up to four numbers of the value, each a 16-bit whole number (nearest, halves
// to even); a part that is no number or out of range, or missing, is 0.
std::array<qint16, 4> PlacementNumbers(const SettingRequest& req);
// True when the text is 中央. 位置 looks at the raw text and the value, so
// 「位置は「中央」」 centres too; 縦 and 横 at the value.
bool IsCentreWord(const QString& text);
// The object's offset that centres it in the current window's client area, in
// the window's pixels: half the room left beside the object's pixels.
double CentreOffset(KivObject* obj, bool across);
// A read of a converted number: whole, or a fraction of 7 significant digits.
QString SingleText(double v);

}  // namespace kiv
