// Reading and writing whole files: program text, raw bytes, atomic replacement.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kiv {

// The path as the file system wants it: every "\" becomes "/". A drive letter
// ("C:") means nothing here and is left as written.
QString ToFsPath(const QString& path);
// False for a name no file can have: the system ends a name at a NUL character,
// so one holding it would reach another file (or a warning). Such a name is never
// handed on; it names a file that does not exist.
bool IsFileSystemName(const QString& path);

// Every line end (CRLF, LF or a lone CR) becomes CRLF.
QString ToCrlfLineEnds(const QString& text);
// Every line end (CRLF, LF or a lone CR) becomes LF, as Qt's texts hold them.
QString ToLfLineEnds(const QString& text);

// The text of a program file: UTF-8 when it starts with the UTF-8 BOM (which is
// dropped) or is valid UTF-8 holding non-ASCII bytes, code page 932 otherwise;
// line ends become CRLF. A missing or unreadable file gives the empty text and
// *ok = false (ok may be null).
QString ReadProgramText(const QString& path, bool* ok);

// The same decision for bytes already read.
QString DecodeProgramText(QByteArrayView bytes);

// The file's bytes unchanged; a missing or unreadable file gives empty bytes and
// *ok = false (ok may be null).
QByteArray ReadFileBytes(const QString& path, bool* ok);

// Replaces the file's contents through a temporary file and a rename, so that a
// failure leaves the old file as it was. Returns false on failure.
bool WriteFileAtomic(const QString& path, const QByteArray& data);

}  // namespace kiv
