// Pieces of the engine object's interface that other parts share.
#pragma once
#include <QString>

namespace kiv {

// "1.64." and the engine's revision number (KIVARO_REVISION at build time, else 0).
QString EngineVersionText();

// The reading of a Boolean text by the engine object's switches: "True" or
// "False" in any letter case, or a number (0 is false). Anything else fails
// back to the caller (EngineFailure).
bool ReadBooleanText(const QString& text);

}  // namespace kiv
