// Whole-file reading, file-name parts, relative paths and file attributes.
// Paths may use "/" or "\" between names.
#pragma once
#include <QByteArray>
#include <QString>

namespace kiv {

// Why a file could not be read: it (or a folder on its path) does not exist or
// its name is not valid, or it exists and cannot be read (no access, a folder …).
enum class FileFault { None, NotFound, Unreadable };

// The whole file as code page 932 text; a lone LF becomes CRLF so that files
// written on Linux split into lines. A file that cannot be read gives the empty
// text and leaves the reason in *fault for a caller that tests it.
QString ReadTextFile(const QString& path, FileFault* fault = nullptr);
// Exactly the file's bytes; false (bytes empty) and the reason when it cannot be read.
bool ReadBinaryFile(const QString& path, QByteArray& bytes, FileFault* fault = nullptr);
// Exactly the file's bytes; a file that cannot be read fails back to the caller
// (EngineFailure "file not found" or "file not readable").
QByteArray ReadBinaryFile(const QString& path);

// The text after the last "\" or "/"; the whole text when it has neither.
QString FileNameOf(const QString& path);
// The text before its first NUL character; the whole text when it has none.
QString CutAtNul(const QString& text);
// The path relative to the base folder: the common leading names are dropped
// and one ".." stands for every name of the base below them
// (base /a/b/ and path /a/c/d.txt give ../c/d.txt; "\" paths give "..\").
QString RelativePath(const QString& base, const QString& path);

// File attribute bits as the language numbers them (resource table 204).
enum FileAttributeBit : int {
  FileAttrReadOnly = 1,
  FileAttrHidden = 2,
  FileAttrSystem = 4,
  FileAttrDirectory = 16,
  FileAttrArchive = 32,
};
// The attributes of a file on Linux: read-only when its owner may not write it,
// hidden when its name begins with ".", a folder, and archive for every file
// that is no folder; never system. -1 and the reason when it cannot be examined.
int FileAttributeBits(const QString& path, FileFault* fault = nullptr);
// True when the file has every bit of the named attribute (names of resource
// table 204; "0" is the empty mask; フォルダ means a folder). An unknown name
// shows 「取得したい属性を指定して下さい」 and gives false; a missing file raises
// message 201, any other failure 210, and then only the empty mask gives true.
bool HasFileAttr(const QString& path, const QString& attributeName);

}  // namespace kiv
