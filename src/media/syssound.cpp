/*
 * Turns five Windows sound names into files of the freedesktop sound theme and plays the match
 * through a Qt device. The opened device is kept in the shared media state, so it outlives the
 * call that started it.
 */
#include "media/syssound.h"

#include <QFileInfo>
#include <QStringList>

#include "engine/helpers.h"
#include "media/devices/qtdevice.h"
#include "media/mediastate.h"

namespace kiv {

namespace {

struct SoundRow {
  const char16_t* name;
  const char16_t* themeSound;
};

const SoundRow kSounds[] = {
    {u"SystemAsterisk", u"dialog-information"}, {u"SystemExclamation", u"dialog-warning"},
    {u"SystemHand", u"dialog-error"},           {u"SystemQuestion", u"dialog-question"},
    {u"SystemDefault", u"bell"},
};

}  // namespace

QString SystemSoundFile(const QString& name) {
  const QString base = FileNameOf(name);
  for (const SoundRow& row : kSounds) {
    if (base.compare(QStringView(row.name), Qt::CaseInsensitive) != 0) continue;
    // The stereo folder wins over its parent, and within a folder .oga is tried before .ogg and
    // .wav.
    for (const char* folder : {"/usr/share/sounds/freedesktop/stereo/", "/usr/share/sounds/freedesktop/"})
      for (const char* ext : {".oga", ".ogg", ".wav"}) {
        const QString file = QLatin1String(folder) + QString::fromUtf16(row.themeSound) + QLatin1String(ext);
        if (QFileInfo(file).isFile()) return file;
      }
    return QString();
  }
  return QString();
}

void PlaySystemSound(const QString& name) {
  MediaState& m = Media();
  // The hold on the previous sound goes before the lookup, so a name without a file drops it too.
  m.SystemSound.reset();
  const QString file = SystemSoundFile(name);
  if (file.isEmpty()) return;
  int error = 0;
  std::shared_ptr<MciDevice> sound(OpenQtDevice(file, QStringLiteral("waveaudio"), nullptr, error));
  if (!sound) return;
  sound->Play(0, -1);
  m.SystemSound = sound;
}

}  // namespace kiv
