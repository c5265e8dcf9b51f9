// Code page 932: the byte form of a text. One codec for the whole engine.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kiv {

// Text to its code page 932 bytes; a character the code page lacks becomes "?".
QByteArray ToCp932(const QString& text);

// Code page 932 bytes to text. A byte that starts no character becomes U+FFFD
// and decoding goes on with the next byte; a lead byte with a proper trail byte
// that names no character is one character, so the pair becomes one U+FFFD.
QString FromCp932(const QByteArray& bytes);

// Number of bytes of ToCp932(text), without building them for ASCII text.
int Cp932ByteLength(const QString& text);

// True when every byte is below 0x80.
bool IsAscii(QByteArrayView bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(QByteArrayView bytes);

}  // namespace kiv
