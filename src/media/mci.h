// The media control interface: command strings that a program writes
// (命令 mci, ＭＣＩ情報取得, メディア情報取得) and the engine's own, read by our
// own interpreter over the devices of media/devices/. Devices for a file are
// opened by MciOpen, never by pasting a file name into a command string.
#pragma once
#include <QString>

#include "platform/mediadevice.h"

class QWidget;

namespace kiv {

struct MciOpenRequest {
  QString path;
  QString type;              // waveaudio, sequencer, mpegvideo; empty: by the file's extension
  QString alias;
  QWidget* parent = nullptr;  // the control a video plays inside
};

// 0 or an MciError.
int MciOpen(const MciOpenRequest& request);
// Runs one command string; the reply is empty unless the command answers.
int MciExecute(const QString& command, QString& reply);
// Our text for an MciError.
QString MciErrorText(int error);

// The command without a reply; the error number, reported nowhere.
int MciSend(const QString& command);
// The command's reply; a failure raises message 499 with its text, and the
// (empty) reply is still given.
QString MciCommand(const QString& command);
// The mode word of an open device ("playing", "paused", "stopped"); empty
// when the alias is not open. Never reports.
QString MciQuietMode(const QString& alias);
// The device open under the alias; none when it is not open.
MciDevice* MciDeviceOf(const QString& alias);
void MciCloseAll();

}  // namespace kiv
