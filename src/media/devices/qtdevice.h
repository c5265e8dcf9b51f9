// Wave, MP3 and video files on Qt Multimedia (the media module).
#pragma once
#include <memory>

#include "platform/mediadevice.h"

class QWidget;

namespace kiv {

// Opens the file and waits (a few seconds at most) until it has loaded, so a
// missing or unreadable file fails here. `parent`: the control a video plays
// inside; none gives the video a window of its own.
std::unique_ptr<MciDevice> OpenQtDevice(const QString& path, const QString& type, QWidget* parent, int& error);

}  // namespace kiv
