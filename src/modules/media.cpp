// The media module: wave, MP3 and video files played on Qt Multimedia, MP3
// tags and audio properties through TagLib.
#include "platform/mediamodule.h"

#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace kiv::mod {

namespace {

// True when KIVARO_AUDIO=null: players get no audio output.
bool AudioIsNull() { return qEnvironmentVariable("KIVARO_AUDIO").compare(u"null", Qt::CaseInsensitive) == 0; }

constexpr int kLoadWaitMs = 5000;

// Pumps until the condition holds or the time is up.
template <typename Done>
bool PumpUntil(Done done, int ms) {
  // The condition is tested before the clock, so one that already holds returns without pumping.
  // Pumping is what lets the player's signals arrive while the caller waits.
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    Host->PumpMessages();
    QThread::msleep(2);
  }
  return true;
}

// A player behind the MciDevice interface. The mode it reports comes from the two latches playing_
// and paused_, not from the player's own state; the signal handlers in the constructor clear
// playing_ when playback ends by itself.
class QtDevice : public MciDevice {
 public:
  QtDevice(const QString& type, QWidget* parent) : type_(type), parent_(parent) {
    // The player is the parent of the audio output and deletes it, so audio_ is a plain pointer.
    audio_ = new QAudioOutput(&player_);
    player_.setAudioOutput(audio_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus s) {
      if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) playing_ = false;
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] { playing_ = false; });
    QObject::connect(&player_, &QMediaPlayer::positionChanged, &player_, [this](qint64 pos) {
      // Stops a play that was given an end. After Play(1000, 3000) the first position report of
      // 3000 or more pauses the player and clears the mark. Reports come in steps, so playback can
      // run slightly past the end.
      if (to_ >= 0 && pos >= to_ && playing_) {
        player_.pause();
        playing_ = false;
        to_ = -1;
      }
    });
  }
  ~QtDevice() override {
    // Playback stops before the widget it draws on goes. The widget may already have been deleted
    // with its parent; the QPointer is null then and the delete does nothing.
    player_.stop();
    delete video_.data();
  }

  int Load(const QString& path) {
    // Qt loads in the background, so the call waits until the media is loaded, is found invalid or
    // raises an error.
    player_.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    auto status = [this] { return player_.mediaStatus(); };
    PumpUntil(
        [&] {
          const auto s = status();
          return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
                 player_.error() != QMediaPlayer::NoError;
        },
        kLoadWaitMs);
    // The wait can also end by running out of time, so the status is tested again here.
    if (status() != QMediaPlayer::LoadedMedia || player_.error() != QMediaPlayer::NoError) return MciCannotPlay;
    // a file with pictures shows them inside its control, or in a window of its own
    if (player_.hasVideo()) {
      // Without a parent the widget becomes a top-level window; with one it fills the parent's
      // contents area.
      video_ = new QVideoWidget(parent_);
      player_.setVideoOutput(video_.data());
      if (parent_) video_->setGeometry(parent_->contentsRect());
      video_->show();
    }
    return MciOk;
  }

  QString Type() const override { return type_; }

  // A negative fromMs plays on from the present position, and a start beyond the end is cut to the
  // length: 12000 in a file of 10000 ms becomes 10000. When no seek is made and the media stands
  // at its end, nothing starts and the call still reports MciOk.
  int Play(qint64 fromMs, qint64 toMs) override {
    // a seek to where the player stands already is left out: it would flush the sink
    if (fromMs >= 0 && fromMs != player_.position()) player_.setPosition(qBound<qint64>(0, fromMs, LengthMs()));
    else if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) return MciOk;
    // Replaced on each play, so the end of an earlier range does not linger. A negative value
    // means no end mark.
    to_ = toMs;
    paused_ = false;
    playing_ = true;
    player_.play();
    return MciOk;
  }
  int Pause() override {
    // playing_ stays true through a pause, which is why Resume only has to clear paused_.
    if (!playing_) return MciOk;
    player_.pause();
    paused_ = true;
    return MciOk;
  }
  int Resume() override {
    if (!paused_) return MciOk;
    paused_ = false;
    player_.play();
    return MciOk;
  }
  int Stop() override {
    // The player is paused, not stopped, because QMediaPlayer's stop would send the position back
    // to 0.
    player_.pause();
    playing_ = paused_ = false;
    return MciOk;
  }
  int Seek(qint64 ms) override {
    // A seek leaves the device stopped at the new place; it takes a Play to go on.
    Stop();
    player_.setPosition(qBound<qint64>(0, ms, LengthMs()));
    return MciOk;
  }
  MciMode Mode() const override {
    // Asked first, since playing_ is still true while paused.
    if (paused_) return MciMode::Paused;
    return playing_ ? MciMode::Playing : MciMode::Stopped;
  }
  qint64 PositionMs() const override { return player_.position(); }
  qint64 LengthMs() const override { return player_.duration(); }
  int Volume() const override { return volume_; }
  int SetVolume(int volume) override {
    // The scale runs from 0 to 1000, so 250 becomes 0.25 for Qt. The whole number is kept so that
    // Volume returns exactly what was set.
    volume_ = qBound(0, volume, 1000);
    if (audio_) audio_->setVolume(volume_ / 1000.0);
    return MciOk;
  }
  // 1000 is normal speed: 1500 sets a rate of 1.5 and is rounded back to 1500 here.
  int Speed() const override { return qRound(player_.playbackRate() * 1000); }
  int SetSpeed(int speed) override {
    if (speed <= 0) return MciOutOfRange;
    player_.setPlaybackRate(speed / 1000.0);
    return MciOk;
  }
  int PutWindow(const QRect& r) override {
    if (!video_) return MciUnsupported;
    video_->setGeometry(r);
    return MciOk;
  }
  int SourceSize(QSize& size) const override {
    if (!video_) return MciUnsupported;
    // The size in the metadata comes first, then that of the sink's current frame; if neither is
    // known the answer is 0 by 0, still with MciOk.
    size = player_.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() || size.isEmpty()) size = player_.videoSink() ? player_.videoSink()->videoSize() : QSize();
    if (!size.isValid()) size = QSize(0, 0);
    return MciOk;
  }

 private:
  QString type_;
  QPointer<QWidget> parent_;
  QMediaPlayer player_;
  QAudioOutput* audio_ = nullptr;
  QPointer<QVideoWidget> video_;
  bool playing_ = false;  // latched from play until the end or a stop
  bool paused_ = false;
  qint64 to_ = -1;
  int volume_ = 1000;
};

// Without audio the players still decode in real time, into GStreamer's
// stand-in sink: every real sink and device is ranked out before the first player.
void KeepAudioAway() {
  // A static initialiser runs once per process, so a later change of the variable has no effect.
  static const bool done = [] {
    if (!AudioIsNull()) return true;
    // Ranks already set in the environment are kept and the new ones appended after a comma; with
    // none set, the text starts with "pulsesink:NONE,alsasink:NONE".
    QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    for (const char* f : {"pulsesink", "alsasink", "oss4sink", "osssink", "jackaudiosink", "pipewiresink",
                          "openalsink", "pulsedeviceprovider", "alsadeviceprovider", "pipewiredeviceprovider"})
      ranks += (ranks.isEmpty() ? "" : ",") + QByteArray(f) + ":NONE";
    qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
    // the audio server's own device list would still give the players its sink
    qputenv("PULSE_SERVER", "unix:/nonexistent/kivaro-no-audio");
    return true;
  }();
  (void)done;
}

TagLib::String ToTag(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }
// The true asks TagLib for UTF-8, which fromStdString expects; without it the text would come as
// Latin-1.
QString FromTag(const TagLib::String& s) { return QString::fromStdString(s.to8Bit(true)); }

bool ReadMp3Stream(const QString& path, Mp3OpenRecord& info) {
  const QByteArray name = QFile::encodeName(path);
  TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Average);
  const TagLib::MPEG::Properties* props = file.isValid() ? file.audioProperties() : nullptr;
  // info is assigned only after this test, so a file without usable audio properties leaves the
  // caller's record as it was.
  if (!props || props->sampleRate() <= 0) return false;
  info = Mp3OpenRecord();
  if (TagLib::Tag* tag = file.tag()) {
    info.Title = FromTag(tag->title());
    info.Artist = FromTag(tag->artist());
  }
  info.Channels = props->channels();
  info.BitRate = props->bitrate();
  info.SampleRate = props->sampleRate();
  info.LengthSeconds = props->lengthInSeconds();
  return true;
}

bool ReadMp3Tag(const QString& path, Mp3TagRecord& tag) {
  // Cleared before the file is opened, so a failed read leaves an empty record, not old values.
  tag = Mp3TagRecord();
  const QByteArray name = QFile::encodeName(path);
  // The false skips the audio properties, which are not needed for tags.
  TagLib::MPEG::File file(name.constData(), false);
  TagLib::Tag* t = file.isValid() ? file.tag() : nullptr;
  if (!t) return false;
  tag.Title = FromTag(t->title());
  tag.Artist = FromTag(t->artist());
  tag.Album = FromTag(t->album());
  // TagLib gives 0 for a missing year, shown as empty text and not as "0".
  tag.Year = t->year() ? QString::number(t->year()) : QString();
  tag.Comment = FromTag(t->comment());
  // The genre is handled as its ID3v1 number; TagLib gives 255 for a name outside that list, and
  // WriteMp3Tag stores no genre for it.
  tag.Genre = int(TagLib::ID3v1::genreIndex(t->genre()));
  return true;
}

bool WriteMp3Tag(const QString& path, const Mp3TagRecord& tag) {
  const QByteArray name = QFile::encodeName(path);
  TagLib::MPEG::File file(name.constData(), false);
  if (!file.isValid()) return false;
  // The true creates a tag that is missing, so the file ends up with both ID3v2 and ID3v1 holding
  // the same fields.
  for (TagLib::Tag* t : {static_cast<TagLib::Tag*>(file.ID3v2Tag(true)), static_cast<TagLib::Tag*>(file.ID3v1Tag(true))}) {
    t->setTitle(ToTag(tag.Title));
    t->setArtist(ToTag(tag.Artist));
    t->setAlbum(ToTag(tag.Album));
    // Text that is not a number turns into 0, which TagLib takes as no year.
    t->setYear(tag.Year.toUInt());
    t->setComment(ToTag(tag.Comment));
    t->setGenre(tag.Genre >= 0 && tag.Genre < 255 ? TagLib::ID3v1::genre(tag.Genre) : TagLib::String());
  }
  // TagLib strips tag kinds left out of this mask, such as an APE tag.
  return file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2);
}

}  // namespace

std::unique_ptr<MciDevice> OpenQtDevice(const QString& path, const QString& type, QWidget* parent, int& error) {
  // Must come before the device is made, because QtDevice holds a player from its construction on.
  KeepAudioAway();
  auto device = std::make_unique<QtDevice>(type, parent);
  error = device->Load(path);
  // On failure the device is destroyed here and the caller gets null with the reason in error; on
  // success error holds MciOk.
  if (error != MciOk) return nullptr;
  return device;
}

const MediaModule kTable{&OpenQtDevice, &ReadMp3Stream, &ReadMp3Tag, &WriteMp3Tag};

}  // namespace kiv::mod

KIVARO_MODULE_ENTRY(media, kiv::MediaModule, kiv::mod::kTable)
