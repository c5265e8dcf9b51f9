/*
 * Plays one MP3 at a time through a Qt device and reads or writes its tags through the media
 * module. Open must succeed before the playing calls have an effect; without a device they do
 * nothing. Volume and speed live in the library, so they can be set beforehand and carry over from
 * one file to the next.
 */
#include "media/mp3lib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "media/devices/qtdevice.h"
#include "platform/mediamodule.h"
#include "platform/modules.h"

namespace kiv {

namespace {

// Can be null; callers then report the file as not playable or the tag call as failed.
const MediaModule* Tags() { return Module<MediaModule>("media"); }

}  // namespace

// Constructor and destructor are defined here because the header only declares MciDevice, and
// unique_ptr needs the full type to delete it.
Mp3Library::Mp3Library() = default;
Mp3Library::~Mp3Library() = default;

Mp3Library& Mp3() {
  auto& lib = Media().Mp3;
  if (!lib) lib = std::make_shared<Mp3Library>();
  return *lib;
}

bool Mp3Library::Open(const QString& path, Mp3OpenRecord& info) {
  // The previous file is closed first, so a failed open leaves nothing to play.
  device_.reset();
  lastError_ = NoError;
  if (!QFileInfo(path).isFile()) {
    lastError_ = NotFound;
    return false;
  }
  Mp3OpenRecord stream;
  const MediaModule* tags = Tags();
  if (!tags || !tags->ReadMp3Stream(path, stream)) {
    lastError_ = NotPlayable;
    return false;
  }
  int error = 0;
  device_ = OpenQtDevice(path, QStringLiteral("mpegaudio"), nullptr, error);
  if (!device_) {
    lastError_ = error == MciFileNotFound ? NotFound : NotPlayable;
    return false;
  }
  // A new device knows nothing of earlier settings, so the stored volume and speed are applied
  // again.
  SetVolume(left_, right_);
  SetStepPitch(stepPitch_, 5);
  // The caller's record is filled only on success.
  info = stream;
  return true;
}

bool Mp3Library::ReadTag(const QString& path, Mp3TagRecord& tag) {
  tag = Mp3TagRecord();
  const MediaModule* tags = Tags();
  return tags && tags->ReadMp3Tag(path, tag);
}

bool Mp3Library::WriteTag(const QString& path, const Mp3TagRecord& tag) {
  // the tag is written into a copy beside the file, which then replaces it
  const QString temp = path + QStringLiteral(".kivtag");
  // QFile::copy refuses to overwrite, so a leftover copy would block the save.
  QFile::remove(temp);
  if (!QFile::copy(path, temp)) return false;
  const MediaModule* tags = Tags();
  bool saved = tags && tags->WriteMp3Tag(temp, tag);
  // std::rename is used because QFile::rename refuses a target that exists. Until this step the
  // file itself is untouched.
  if (saved) saved = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
  if (!saved) QFile::remove(temp);
  return saved;
}

void Mp3Library::Play() {
  if (device_) device_->Play(0, -1);
}
void Mp3Library::Stop() {
  if (device_) device_->Stop();
}
void Mp3Library::Pause() {
  if (device_) device_->Pause();
}
void Mp3Library::Restart() {
  if (device_) device_->Resume();
}
void Mp3Library::Close() { device_.reset(); }

int Mp3Library::State(int& seconds) const {
  // Whole seconds, rounded down: 4999 ms gives 4.
  seconds = device_ ? int(device_->PositionMs() / 1000) : 0;
  if (!device_) return 0;
  switch (device_->Mode()) {
    case MciMode::Playing: return 1;
    case MciMode::Paused: return 2;
    default: return 0;
  }
}

void Mp3Library::Seek(int seconds) {
  if (!device_) return;
  const bool playing = device_->Mode() == MciMode::Playing;
  // Widened before multiplying so large values cannot overflow, then held to the file: -5 becomes
  // 0.
  const qint64 ms = qBound<qint64>(0, qint64(seconds) * 1000, device_->LengthMs());
  // A playing file goes on from the new place to its end; a paused or stopped one only moves.
  if (playing) device_->Play(ms, -1);
  else device_->Seek(ms);
}

void Mp3Library::SetVolume(int left, int right) {
  left_ = qBound(0, left, 100);
  right_ = qBound(0, right, 100);
  // The device has a single volume of 0 to 1000, so the louder side decides: 30 and 80 give 800.
  // Both sides are kept for GetVolume.
  if (device_) device_->SetVolume((qMax(left_, right_)) * 10);
}

bool Mp3Library::SetStepPitch(int percent, int) {
  // A refused value leaves the speed as it was. The second argument is ignored.
  if (percent < 10 || percent > 400) return false;
  stepPitch_ = percent;
  if (device_) device_->SetSpeed(percent * 10);
  return true;
}

bool Mp3Library::SetDecodeRate(int rate) {
  // 0 is accepted beside the range 8000 to 48000; the value is stored and does not reach the
  // device.
  if (rate != 0 && (rate < 8000 || rate > 48000)) return false;
  decodeRate_ = rate;
  return true;
}

}  // namespace kiv
