// The reading converter of the Japanese input method: the reading (in hiragana)
// of a text with kanji. Stands on kakasi and its dictionary when the build has
// it (KIVARO_HAVE_KAKASI); without it no reading can be had.
#pragma once
#include <QString>

namespace kiv {

// True when a reading can be had: the library is built in and its dictionary
// can be read.
bool ReadingServiceAvailable();

// The reading of the text: kanji become hiragana, everything else stays as it
// is. False (reading unchanged) when the service is not available.
bool ReadingOf(const QString& text, QString& reading);

}  // namespace kiv
