// Finding the objects of a program by the names it gives them.
#pragma once
#include <QString>

namespace kiv {

// True when the name (それ, この…, 「ウィンドウ２のボタン１」 …) names an object of
// the program. Quiet: raises no message.
bool ObjectExists(const QString& name);

}  // namespace kiv
