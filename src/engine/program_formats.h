// The two program formats of our own that the engine reads and the tools
// write: the block of files packed behind the engine's executable, and the
// compiled program file (.kvx). Neither form protects anything: the index
// scramble and the .kvx transform are encodings that keep the contents from
// reading as plain text, and anyone with these routines reverses them.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

namespace kiv {

// ------------------------------------------------------------------ packed executables
//
// Behind the executable's image: "INFO:", the index length L (signed 32-bit,
// little-endian), the scrambled index (L bytes), 3 - L mod 4 filler bytes, then
// for each index entry its bytes and 4 - size mod 4 filler bytes. The index is
// the entries "name,size" joined by Chr(4); the first entry is the program.

// The file offset where the image of an ELF executable ends (the farthest of its
// headers, segments and sections); 0 when the file cannot be read or is no ELF
// image whose parts lie inside the file.
qint64 OverlayOffset(const QString& exePath);

// The stored form of an index text: its code page 932 bytes, each combined with a
// key byte of its position, written as upper-case hexadecimal pairs.
QByteArray ScrambleIndex(const QString& index);
// The text whose characters are the byte values of the hexadecimal pairs; fails
// (EngineFailure) on an odd length or a character that is no hexadecimal digit.
QString HexPairsToText(const QString& pairs);
// The index text of a stored form; false when it is not one.
bool UnscrambleIndex(const QByteArray& stored, QString& index);

struct PackedFile {
  QString Name;     // as stored in the index
  QByteArray Data;
};
// The whole block that follows the image, marker included.
QByteArray PackedBlock(const QVector<PackedFile>& files);

// Extracts every file packed behind the executable into a new private folder,
// which becomes MaterialFolder, and lists them in ExtractedFiles; the name of
// the program (the first entry) as extracted, "" when there is none.
QString ExtractAttachedFiles(const QString& exePath);

// The name a stored index name is extracted under: the part after its last "/"
// or "\"; empty when that is refused (empty, holding "..", or a NUL).
QString ExtractedName(const QString& storedName);

// ------------------------------------------------------------------ compiled programs
//
// The program text's lines, each coded by the table of words below, joined by the
// separator Chr(30), as code page 932 bytes (or, when the text holds characters
// code page 932 lacks, a UTF-8 byte order mark and UTF-8), passed through the
// byte transform.

// The compiled bytes of a program text (lines end in CRLF, LF or CR).
QByteArray EncodeCompiledProgram(const QString& programText);
// The program text of compiled bytes, lines joined with CRLF.
QString DecodeCompiledProgram(const QByteArray& compiled);
// The byte transform: each byte combined with a key stream of its position, so
// applying it twice gives the bytes back.
QByteArray TransformCompiledBytes(QByteArray bytes);

}  // namespace kiv
