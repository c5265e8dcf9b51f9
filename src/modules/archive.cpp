// The archive module: reading and writing archives on libarchive.
#include "platform/archivemodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <memory>

namespace kiv::mod {

namespace {

using ReadHandle = std::unique_ptr<archive, int (*)(archive*)>;

// An unopenable file gives an empty handle: the reset frees the half-made reader, so callers test
// the handle and not a status. With every filter and format enabled, libarchive goes by the file's
// content, not its extension.
ReadHandle OpenReader(const QString& path) {
  ReadHandle a(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK)
    a.reset();
  return a;
}

// Number and text are copied out of the handle, so this must run while the handle is still alive.
// A handle without an error text gives a null description.
ArchiveReport Failure(archive* a) {
  ArchiveReport r;
  r.ok = false;
  r.code = archive_errno(a);
  const char* text = archive_error_string(a);
  r.description = text ? QString::fromUtf8(text) : QString();
  return r;
}

// A name as stored: UTF-8 when the archive says so, else code page 932.
QString EntryName(archive_entry* e) {
  if (const char* utf8 = archive_entry_pathname_utf8(e)) return QString::fromUtf8(utf8);
  const char* raw = archive_entry_pathname(e);
  // An entry with no name at all becomes an empty string, which StaysInside turns down.
  return raw ? Host->FromCp932(QByteArray(raw)) : QString();
}

// A relative path that stays inside the folder it is joined to.
bool StaysInside(const QString& name) {
  // The backslash counts as a separator beside the slash, here and in the split below, so names
  // stored with Windows paths fall under the same rule.
  if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')) return false;
  // A colon in second place means a drive letter: "C:x" is refused even though no slash follows.
  if (name.size() > 1 && name[1] == u':') return false;
  // Whole parts are compared, so "a..b/c" passes while "a/../b" is refused, even though the latter
  // would resolve inside the folder.
  for (const QString& part : name.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
    if (part == QStringLiteral("..")) return false;
  return true;
}

// A link target that resolves inside the destination from where the link lies.
bool LinkStaysInside(const QString& name, const QString& target) {
  if (!StaysInside(target)) return false;
  int depth = int(name.count(u'/'));
  for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
    if (part == QStringLiteral(".")) continue;
    depth += part == QStringLiteral("..") ? -1 : 1;
    if (depth < 0) return false;
  }
  return true;
}

bool Acceptable(archive_entry* e, const QString& name) {
  if (!StaysInside(name)) return false;
  // Devices, pipes and sockets are refused by type; only regular files, folders and symbolic links
  // go on.
  const mode_t type = archive_entry_filetype(e);
  if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) return false;
  // A hard link names another entry counted from the archive's root, so it has to meet the same
  // rule as an entry name; ExtractArchive joins it to the same root.
  if (const char* hard = archive_entry_hardlink(e))
    if (!StaysInside(QString::fromUtf8(hard))) return false;
  if (type == AE_IFLNK) {
    const char* target = archive_entry_symlink(e);
    if (!target || !LinkStaysInside(name, QString::fromUtf8(target))) return false;
  }
  return true;
}

// The name beside the target that an entry's bytes are written under until
// they are complete: hidden, and unlike any name a run of this process made.
QString StagingName(const QString& target, int serial) {
  // The folder is the target's own, which keeps the later rename within one file system. For
  // "/out/a/b.txt", process 4321 and serial 7 the result is "/out/a/.b.txt.part-4321-7".
  const QFileInfo info(target);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
         QStringLiteral(".part-%1-%2").arg(::getpid()).arg(serial);
}

bool CopyData(archive* in, archive* out) {
  const void* buffer = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    // Each block comes with its offset, which is passed on to the writer, so gaps in a sparse file
    // keep their place. A warning lets the copy go on; only results below ARCHIVE_WARN end it as
    // failed.
    const int r = archive_read_data_block(in, &buffer, &size, &offset);
    if (r == ARCHIVE_EOF) return true;
    if (r < ARCHIVE_WARN) return false;
    if (archive_write_data_block(out, buffer, size, offset) < ARCHIVE_WARN) return false;
  }
}

bool AddFile(archive* out, const QString& base, const QString& name) {
  const QString full = QDir(base).filePath(name);
  const QByteArray local = QFile::encodeName(full);
  struct stat st {};
  // lstat looks at a symbolic link itself, so a link is stored as a link and not as the file it
  // points to.
  if (::lstat(local.constData(), &st) != 0) return false;
  std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
  archive_entry_copy_stat(e.get(), &st);
  // The owner is stored as 0, so the numeric ids of the user who packs do not travel with the
  // archive.
  archive_entry_set_uid(e.get(), 0);
  archive_entry_set_gid(e.get(), 0);
  // Folders get a trailing slash, so "docs" is stored as "docs/".
  archive_entry_update_pathname_utf8(e.get(), (S_ISDIR(st.st_mode) ? name + u'/' : name).toUtf8().constData());
  if (S_ISLNK(st.st_mode)) {
    archive_entry_update_symlink_utf8(e.get(), QFile::symLinkTarget(full).toUtf8().constData());
    // lstat reports the length of a link's target as its size. No data follows a link's header, so
    // the size must be 0, and likewise for folders below.
    archive_entry_set_size(e.get(), 0);
  } else if (!S_ISREG(st.st_mode)) {
    archive_entry_set_size(e.get(), 0);
  }
  if (archive_write_header(out, e.get()) < ARCHIVE_WARN) return false;
  if (!S_ISREG(st.st_mode)) return true;
  QFile f(full);
  if (!f.open(QIODevice::ReadOnly)) return false;
  while (!f.atEnd()) {
    const QByteArray block = f.read(65536);
    // An empty block alone is no failure; only together with a file error does it end the entry.
    if (block.isEmpty() && f.error() != QFileDevice::NoError) return false;
    if (archive_write_data(out, block.constData(), size_t(block.size())) < 0) return false;
  }
  return true;
}

}  // namespace

QString DetectArchiveKind(const QString& path) {
  ReadHandle a = OpenReader(path);
  if (!a) return QString();
  archive_entry* e = nullptr;
  // The format is known only once a header has been read. End of archive is not below
  // ARCHIVE_WARN, so an archive without entries still reaches the switch.
  if (archive_read_next_header(a.get(), &e) < ARCHIVE_WARN) return QString();
  // The mask drops the variant bits, so ustar and pax archives both compare equal to
  // ARCHIVE_FORMAT_TAR.
  switch (archive_format(a.get()) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP: return QStringLiteral("zip");
    case ARCHIVE_FORMAT_TAR: return QStringLiteral("tar");
    case ARCHIVE_FORMAT_LHA: return QStringLiteral("lzh");
    case ARCHIVE_FORMAT_CAB: return QStringLiteral("cab");
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return QStringLiteral("rar");
    default: return QString();
  }
}

ArchiveReport WriteArchive(const QString& archivePath, const QString& kind, const QString& filter,
                           const QString& base, const QStringList& entries) {
  const QFileInfo target(archivePath);
  // The archive is built in a temporary file in the target's own folder and renamed at the end. A
  // return before that point leaves an existing archive untouched, and the temporary file removes
  // itself.
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.kivaro-archive-XXXXXX"));
  if (!temp.open()) {
    ArchiveReport r;
    r.ok = false;
    r.code = int(temp.error());
    r.description = temp.errorString();
    return r;
  }
  std::unique_ptr<archive, int (*)(archive*)> out(archive_write_new(), archive_write_free);
  archive* a = out.get();
  if (kind == QStringLiteral("zip")) {
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:hdrcharset=UTF-8");
  } else {
    // Any kind but "zip" is written as tar, and an unknown or empty filter leaves the tar
    // uncompressed. The filter has no effect on a zip.
    archive_write_set_format_pax_restricted(a);
    if (filter == QStringLiteral("gzip")) archive_write_add_filter_gzip(a);
    else if (filter == QStringLiteral("bzip2")) archive_write_add_filter_bzip2(a);
    else if (filter == QStringLiteral("compress")) archive_write_add_filter_compress(a);
  }
  // libarchive writes through the temporary file's own descriptor, so temp must stay open until
  // archive_write_close has run.
  if (archive_write_open_fd(a, temp.handle()) != ARCHIVE_OK) return Failure(a);
  for (const QString& name : entries)
    if (!AddFile(a, base, name)) return Failure(a);
  // Closing writes what is still buffered and the archive's tail, such as the zip directory, so
  // its result must be checked before the old archive is given up.
  if (archive_write_close(a) != ARCHIVE_OK) return Failure(a);
  temp.close();
  // Qt's rename does not replace an existing file, so the old archive has to go first.
  QFile::remove(archivePath);
  ArchiveReport r;
  if (!temp.rename(archivePath)) {
    r.ok = false;
    r.description = temp.errorString();
    return r;
  }
  // The temporary file object follows the rename, so without this its destructor would delete the
  // finished archive.
  temp.setAutoRemove(false);
  // Temporary files are created for their owner alone; this widens the result to 0644.
  QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  return r;
}

ArchiveReport ExtractArchive(const QString& archivePath, const QString& folder, int& refused) {
  // Entries that are turned down or fail are counted here while the run goes on. The report itself
  // fails only when the archive cannot be opened or read, or when the final close fails.
  refused = 0;
  ArchiveReport r;
  ReadHandle in(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(in.get());
  archive_read_support_format_all(in.get());
  // zip names without the UTF-8 flag were written in code page 932
  archive_read_set_format_option(in.get(), "zip", "hdrcharset", "CP932");
  if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 65536) != ARCHIVE_OK)
    return Failure(in.get());
  std::unique_ptr<archive, int (*)(archive*)> out(archive_write_disk_new(), archive_write_free);
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  // The folder is made first because canonicalFilePath gives an empty string for a path that does
  // not exist. The canonical form also resolves links in the destination's own path, which the
  // secure-symlinks option would otherwise object to.
  QDir().mkpath(folder);
  const QString root = QFileInfo(folder).canonicalFilePath();
  int staging = 0;
  archive_entry* e = nullptr;
  for (;;) {
    const int status = archive_read_next_header(in.get(), &e);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) return Failure(in.get());
    const QString name = EntryName(e);
    // A skipped entry's data need not be read: the next header call passes over it.
    if (!Acceptable(e, name)) {
      ++refused;
      continue;
    }
    const QString target = root + u'/' + name;
    const char* hard = archive_entry_hardlink(e);
    // a file's bytes go to a name of its own first, so one that fails leaves nothing
    const bool staged = archive_entry_filetype(e) == AE_IFREG && !hard;
    const QString written = staged ? StagingName(target, ++staging) : target;
    // The disk writer puts an entry where its path says, so the stored name is replaced by the
    // full path to write to.
    archive_entry_update_pathname_utf8(e, written.toUtf8().constData());
    // The linked file is looked up under its final name, which it has by now if it came earlier,
    // since each file is renamed before the next header is read.
    if (hard) archive_entry_update_hardlink_utf8(e, (root + u'/' + QString::fromUtf8(hard)).toUtf8().constData());
    // Only the read, write and execute bits are kept: a stored 04755 becomes 0755, without the
    // set-user-id bit.
    archive_entry_set_mode(e, archive_entry_filetype(e) | (archive_entry_perm(e) & 0777));
    if (archive_write_header(out.get(), e) < ARCHIVE_WARN) {
      ++refused;
      continue;
    }
    bool whole = archive_entry_size(e) <= 0 || CopyData(in.get(), out.get());
    // The finishing call stands first in the condition so that it runs even after a failed copy,
    // closing the entry before the rename or unlink below.
    whole = archive_write_finish_entry(out.get()) >= ARCHIVE_WARN && whole;
    // rename replaces an existing file in one step, so the target holds either its old content or
    // the complete new one.
    if (staged) whole = whole && ::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()) == 0;
    if (!whole) {
      if (staged) ::unlink(QFile::encodeName(written).constData());
      ++refused;
    }
  }
  if (archive_write_close(out.get()) != ARCHIVE_OK) return Failure(out.get());
  return r;
}

const ArchiveModule kTable{&DetectArchiveKind, &WriteArchive, &ExtractArchive};

}  // namespace kiv::mod

KIVARO_MODULE_ENTRY(archive, kiv::ArchiveModule, kiv::mod::kTable)
