// Icons out of files: the frames of .ico and .cur files and of the icon
// resources of Windows executables, in the large and small sizes.
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QStyle>

#include "media/exeicons.h"
#include "media/pictures.h"
#include "platform/textfile.h"
#include "window/widgets.h"

namespace kiv {
namespace {

// Width and height in pixels of the two icons handed back.
constexpr int kLarge = 32;
constexpr int kSmall = 16;

QList<QImage> IconFrames(const QByteArray& ico) {
  QList<QImage> frames;
  QBuffer buffer;
  buffer.setData(ico);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  const int count = reader.imageCount();
  for (int i = 0; i < count; ++i) {
    // A failed jump ends the loop but keeps the frames read so far; a frame that cannot be decoded
    // is skipped. Empty input gives an empty list.
    if (!reader.jumpToImage(i)) break;
    QImage frame = reader.read();
    if (!frame.isNull()) frames.append(frame);
  }
  return frames;
}

// The frame nearest the size (the larger one on a tie), scaled when not exact.
QImage NearestFrame(const QList<QImage>& frames, int size) {
  const QImage* best = nullptr;
  int bestDistance = 0;
  for (const QImage& f : frames) {
    // Distance adds the differences in width and height. For size 32, frames of 16 and 48 are both
    // 32 away, and the 48 one wins, so the picture is shrunk rather than enlarged.
    const int d = qAbs(f.width() - size) + qAbs(f.height() - size);
    if (!best || d < bestDistance || (d == bestDistance && f.width() > best->width())) {
      best = &f;
      bestDistance = d;
    }
  }
  if (!best) return QImage();
  QImage frame = best->convertToFormat(QImage::Format_ARGB32);
  if (frame.size() != QSize(size, size))
    frame = frame.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return AsIconImage(frame);
}

IconLookup FromFrames(const QList<QImage>& frames, FileIcons& icons) {
  // With no frames, icons is left untouched. Otherwise each size picks its own nearest frame from
  // the same list.
  if (frames.isEmpty()) return IconLookup::NoIcon;
  icons.Large = NearestFrame(frames, kLarge);
  icons.Small = NearestFrame(frames, kSmall);
  return IconLookup::Found;
}

IconLookup FromPixmaps(const QPixmap& large, const QPixmap& small, FileIcons& icons) {
  return FromFrames({large.toImage(), small.toImage()}, icons);
}

bool IsOwnExecutable(const QString& fs) {
  const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  // Canonical paths resolve symbolic links, so the program is recognised through a link too. They
  // are empty for a missing file, hence the test that own is not.
  return !own.isEmpty() && QFileInfo(fs).canonicalFilePath() == own;
}

// Linux has no shell32.dll: its folder icons (3 closed, 4 open) come from the style.
IconLookup Shell32Icon(int index, FileIcons& icons) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // A style exists only in a QApplication; a program running without one gets no icon here.
  if (!app || (index != 3 && index != 4)) return IconLookup::NoIcon;
  const QIcon icon = app->style()->standardIcon(index == 3 ? QStyle::SP_DirClosedIcon : QStyle::SP_DirOpenIcon);
  return FromPixmaps(icon.pixmap(kLarge), icon.pixmap(kSmall), icons);
}

}  // namespace

IconLookup ExtractFileIcons(const QString& path, int index, FileIcons& icons) {
  const QString fs = ToFsPath(path);
  if (!IsFileSystemName(path)) return IconLookup::FileMissing;
  // Comes before the file is read: the program's own icon is its turtle picture, offered for both
  // sizes and only as index 0.
  if (IsOwnExecutable(fs)) {
    if (index != 0) return IconLookup::NoIcon;
    const QPixmap own = TurtlePicture();
    return FromPixmaps(own, own, icons);
  }
  if (!QFileInfo(fs).isFile()) {
    // Reached only when no such file exists; a real shell32.dll on disk is read like other
    // executables.
    if (QFileInfo(fs).fileName().compare(QLatin1String("shell32.dll"), Qt::CaseInsensitive) == 0)
      return Shell32Icon(index, icons);
    return IconLookup::FileMissing;
  }
  bool ok = false;
  const QByteArray bytes = ReadFileBytes(fs, &ok);
  if (!ok) return IconLookup::FileMissing;
  // The first bytes decide, not the file's extension. The index goes on unchanged, so a negative
  // one still selects by resource id.
  if (bytes.startsWith("MZ")) return FromFrames(IconFrames(ExecutableIconFile(bytes, index)), icons);
  // an icon file holds one icon
  if (index != 0) return IconLookup::NoIcon;
  return FromFrames(IconFrames(bytes), icons);
}

}  // namespace kiv
