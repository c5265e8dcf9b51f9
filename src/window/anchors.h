// Anchored layout: an object keeps its distances to chosen edges of its
// container (相対位置) when the container changes size.
#pragma once
#include <QString>
#include <array>

namespace kiv {

class KivObject;
class KivWindow;

// left, top, right, bottom distances; the object's id; free sides (1 left,
// 2 top, 4 right, 8 bottom; a free side's distance is 0).
using AnchorRecord = std::array<qint64, 6>;

// left, top, width, height of the object in a container of that inner size.
std::array<int, 4> AnchorLayout(const AnchorRecord& a, const KivObject* obj, int width, int height);

// 相対位置: replaces the object's record in the current window (an empty
// text removes it) and places the object when the window is shown.
void SetAnchor(KivObject* obj, const QString& rawText, const QString& valueText);
// 「10,10,10,」: a free side is an empty part; no record, empty.
QString AnchorText(const KivObject* obj);

}  // namespace kiv
