// The text encodings programs meet in Japanese files, mail and web pages:
// Shift-JIS (code page 932, the pivot), EUC-JP and ISO-2022-JP (computed from
// the Shift-JIS codes), UTF-8, UTF-16LE, Base64 and URL percent-encoding, and
// the guess of which encoding a byte sequence is written in. No state.
#pragma once
#include <QByteArray>
#include <QString>

namespace kiv {

// Read kinds (reading a file, the answer of DetectCharCode) and write kinds
// (writing a file, the command 保存) number the encodings differently.
enum ReadKind : int {
  ReadShiftJis = 0,
  ReadEucJp = 1,
  ReadIso2022Jp = 2,
  ReadUtf8 = 4,
  ReadUtf16Le = 5,
  ReadDetect = 99,
};
enum WriteKind : int {
  WriteEucJp = 0,
  WriteIso2022Jp = 1,
  WriteUtf8 = 2,
  WriteUtf16Le = 3,
};

// EUC-JP to text: a 0 byte ends the text; LF becomes CR LF (CR LF stays CR LF);
// 8E b is the half-width katakana b; 8F and two bytes (JIS X 0212, which code
// page 932 lacks) give U+FFFD. A lead byte without its second byte, or a pair
// whose second byte is below 0x80, fails as an overflow (EngineFailure).
QString EucToText(const QByteArray& bytes);
// Text to EUC-JP. Vendor characters of code page 932 (lead F0-FC) are written
// as their NEC-selected twin when they have one, else as "?".
QByteArray TextToEuc(const QString& text);
// ISO-2022-JP to text: ESC $ switches to two-byte mode, any other escape to
// one-byte mode; LF becomes CR LF (CR LF stays CR LF); bytes A1-DF in one-byte
// mode are half-width katakana. A 0 byte ends the text. Never fails.
QString JisToText(const QByteArray& bytes);
// Text to ISO-2022-JP: every non-empty output begins with an escape and ends in
// one-byte mode; half-width katakana are written as their 8-bit bytes; vendor
// characters as for TextToEuc. Stops at the first U+0000.
QByteArray TextToJis(const QString& text);
// UTF-8 to text; a valid four-byte sequence gives a surrogate pair; three-byte
// forms are decoded by their formula (overlong forms and surrogates included);
// any other byte that starts no sequence is dropped. Never fails.
QString Utf8ToText(const QByteArray& bytes);
// Text to UTF-8; a surrogate pair gives four bytes, a lone surrogate three.
QByteArray TextToUtf8(const QString& text);
// UTF-16LE bytes to text: pairs of bytes, low byte first; an odd last byte is
// dropped; a byte-order mark stays as U+FEFF.
QString Utf16LeToText(const QByteArray& bytes);
// The UTF-16LE bytes of a text, no byte-order mark. A byte-packed text of an
// odd number of bytes (see BytesToPackedText) gives its bytes back exactly.
QByteArray TextToUtf16Le(const QString& text);

// A byte list carried two bytes to a character (low half first), so that the
// UTF-16LE bytes of the text are the list itself. An odd last byte is held in a
// character of its own followed by U+FFFF, which TextToUtf16Le drops again.
QString BytesToPackedText(const QByteArray& bytes);
// One character per byte: the code page 932 character of each byte on its own
// (00-7F themselves, A1-DF half-width katakana); ToCp932 gives the bytes back
// for every byte of those ranges.
QString BytesToCharText(const QByteArray& bytes);

// Base64 of the bytes, in lines of 72 characters joined by CR LF.
QString Base64Encode(const QByteArray& bytes);
// Base64 of a whole file. A path that names no normal file raises message 201
// (stop icon) and gives the empty text; a read failure gives the empty text.
QString Base64EncodeFile(const QString& path);
// The bytes of a Base64 text up to its first "="; characters outside the
// alphabet are skipped. Pending window messages are processed every 100 characters.
QByteArray Base64Decode(const QString& text);
// Writes the decoded bytes as the whole file, atomically (a failure keeps the
// old file). False when the file could not be written; no message.
bool Base64DecodeToFile(const QString& text, const QString& path);
// The alphabet value of a text of one character, 255 for anything else.
int Base64CharValue(const QString& ch);
// The character of a value 0-63, the empty text otherwise.
QString Base64Char(int value);

// Percent-encoding for URLs: space is "+", letters, digits, "@*-._" stay, a byte
// of 0x80 or more and the byte after it are both percent-encoded.
QString UrlEncodeBytes(const QByteArray& bytes);

// The read kind the bytes seem to be written in: 0, 1, 2, 4 or 5 (never 3).
// Valid UTF-8 holding a multi-byte sequence and no ESC is UTF-8; otherwise the
// byte scores decide.
int DetectCharCode(const QByteArray& bytes);

// The text of a file read in a read kind (99: detected). Lone LFs become CR LF.
// A missing file or bad name raises message 201, any other read failure 210
// (both exclamation icon); the result is then empty, as it is for a
// conversion that fails. Never fails back to the caller.
QString ReadTextFileAs(const QString& path, int kind);
// The bytes of a text in a write kind; empty for an unknown kind.
QByteArray EncodeForWrite(const QString& text, int kind);
// Writes the text in a write kind as the whole file, no byte-order mark, no
// terminator, atomically (a failure keeps the old file). False when the kind is
// unknown or the file could not be written.
bool WriteTextFileAs(const QString& text, int kind, const QString& path);

// 簡易符号化: a light encoding of a text under a key (not protection). Each
// character that code page 932 holds is replaced by another of its own class
// (printable ASCII, half-width katakana, double-byte characters), chosen from
// its code and the key; control characters (CR, LF, tab …) and characters the
// code page lacks stay. Applying it again with the same key gives the text back.
QString ScrambleText(const QString& text, int key);

// When the first line break is not CR LF, every lone CR becomes CR LF.
void MendCrLineEnds(QString& text);

}  // namespace kiv
