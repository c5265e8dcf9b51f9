// The sounds that programs name as Windows sounds (「SystemAsterisk_win」):
// the freedesktop sound theme's sounds of the same meaning.
#pragma once
#include <QString>

namespace kiv {

// Plays the sound of the name (without "_win"), asynchronously; a name
// without a sound plays nothing.
void PlaySystemSound(const QString& name);
// The theme file of the name; empty when the name has none.
QString SystemSoundFile(const QString& name);

}  // namespace kiv
