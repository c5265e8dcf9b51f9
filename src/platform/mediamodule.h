// The media module's table (libkivmedia.so, on Qt Multimedia and TagLib).
#pragma once
#include <memory>

#include "platform/moduleentry.h"
#include "platform/mediadevice.h"
#include "platform/mp3records.h"

class QWidget;

namespace kiv {

struct MediaModule {
  // as OpenQtDevice (media/devices/qtdevice.h), for an existing file
  std::unique_ptr<MciDevice> (*OpenQtDevice)(const QString& path, const QString& type, QWidget* parent, int& error);
  // The stream's properties and its title and artist; false when TagLib finds
  // no MP3 stream it can read.
  bool (*ReadMp3Stream)(const QString& path, Mp3OpenRecord& info);
  bool (*ReadMp3Tag)(const QString& path, Mp3TagRecord& tag);
  // Writes the tag as ID3v2 and ID3v1 together into the file itself.
  bool (*WriteMp3Tag)(const QString& path, const Mp3TagRecord& tag);
};

}  // namespace kiv
