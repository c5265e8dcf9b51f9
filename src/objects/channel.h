// The inter-program text channel: one slot per channel name holding the latest
// text, shared by every engine process of the user.
#pragma once
#include <QString>

namespace kiv {

struct ChannelStateRecord {
  bool Open = false;
  QString Receiver;  // the receiving procedure's name, as written
  QString Name;      // the channel name
  QString Message;   // the last text received; outlives a close and a run
  quint64 LastTime = 0;  // stamp of the last message delivered; never reset
  // what the slot looked like at the last poll, so an unchanged slot costs one stat()
  quint64 seenDevice = 0, seenInode = 0;
  qint64 seenChange = -1;
  QString slotPath, slotName;  // the slot file, found once per channel name
};

ChannelStateRecord& ChannelState();

// Publishes the text on the open channel's slot. An empty text, or one over
// 255 bytes in code page 932, changes nothing.
void ChannelSend(const QString& text);

// The folder of the slots, made private on first use; empty when no private
// folder can be had (then nothing is sent and nothing received).
QString ChannelFolder();

// The slot file of a channel name.
QString ChannelSlotPath(const QString& name);

}  // namespace kiv
