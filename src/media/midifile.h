// Standard MIDI Files (format 0 and 1, also wrapped in a RIFF "RMID" file):
// the events of all tracks in play order, each with its time in milliseconds
// from the file's tempo map.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

namespace kiv {

// A channel message (Status 0x80–0xEF, Data1/Data2) or a system-exclusive
// message (Status 0xF0, Payload without the leading F0). Meta events are read
// into MidiFileData and are not kept here.
struct MidiFileEvent {
  qint64 Tick = 0;
  double Ms = 0;
  quint8 Status = 0;
  quint8 Data1 = 0;
  quint8 Data2 = 0;
  QByteArray Payload;
};

struct MidiFileData {
  int Format = 0;
  int Tracks = 0;           // track chunks read
  QVector<MidiFileEvent> Events;
  double LengthMs = 0;      // the end of the longest track
  QByteArray TrackName;     // the first sequence/track name of the first track, as stored
  quint16 ChannelsUsed = 0; // bit n: channel n has channel messages
};

// Files larger than this are refused before they are read.
constexpr qint64 kMaxMidiFileBytes = 16 * 1024 * 1024;

// Reads a file's bytes; false with a reason when they are no readable MIDI file.
bool ParseMidiFile(const QByteArray& bytes, MidiFileData& out, QString& error);
bool ReadMidiFile(const QString& path, MidiFileData& out, QString& error);

}  // namespace kiv
