// The icon resources of Windows executables (.exe, .dll, .cpl): a bounds-checked
// reader of the resource section, so programs that ship such files keep their
// icons. A malformed file gives no icon.
#pragma once
#include <QByteArray>

namespace kiv {

// The index-th icon group of the file's bytes (a negative index: the group
// whose resource id is −index) rebuilt as the bytes of a .ico file; empty
// bytes when the file has no such icon or is not a sound executable.
QByteArray ExecutableIconFile(const QByteArray& file, int index);

}  // namespace kiv
