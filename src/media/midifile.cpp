/*
 * Turns the bytes of a standard MIDI file into one list of events in play order, each with its
 * time in milliseconds. A RIFF wrapper is taken off first, then the header is checked and each
 * track chunk is read through a bounded cursor. The tracks append to shared lists of events and
 * tempo changes, both in ticks. Ticks become milliseconds only after the last track, since a tempo
 * change in one track governs them all.
 */
#include "media/midifile.h"

#include <QFile>
#include <cstring>
#include <algorithm>

namespace kiv {

namespace {

const QString kNotMidi = QStringLiteral("MIDIファイルではありません。");
const QString kBroken = QStringLiteral("MIDIファイルが壊れています。");

// A bounded reader over one chunk: every read checks the end first.
struct ByteCursor {
  const quint8* data;
  qsizetype pos;
  qsizetype end;

  // Compares with the bytes left instead of adding n to pos, so a huge length from the file cannot
  // overflow the sum.
  bool Has(qsizetype n) const { return n >= 0 && end - pos >= n; }
  bool Byte(quint8& b) {
    if (!Has(1)) return false;
    b = data[pos++];
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool Vlq(quint32& value) {
    // Seven bits per byte, highest first, while the top bit is set: 81 48 gives 1 × 128 + 72 =
    // 200. A fourth byte that still asks for more fails the read.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      quint8 b;
      if (!Byte(b)) return false;
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

quint32 BigEndian(const quint8* p, int n) {
  quint32 v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// The top byte is widened first: 128 or more shifted by 24 does not fit a signed int.
quint32 LittleEndian32(const quint8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24); }

struct TempoChange {
  qint64 Tick;
  quint32 MicrosPerQuarter;
};

struct TrackResult {
  qint64 EndTick = 0;
};

bool ReadMeta(ByteCursor& c, qint64 tick, bool firstTrack, MidiFileData& out, QVector<TempoChange>& tempi,
              bool& endOfTrack) {
  quint8 type;
  quint32 len;
  if (!c.Byte(type) || !c.Vlq(len) || !c.Has(len)) return false;
  const quint8* p = c.data + c.pos;
  if (type == 0x2F) endOfTrack = true;
  if (type == 0x51 && len >= 3) {
    quint32 mpq = BigEndian(p, 3);
    // A tempo of zero is dropped, as the ticks after it would take no time.
    if (mpq > 0) tempi.append({tick, mpq});
  }
  if (type == 0x03 && firstTrack && out.TrackName.isEmpty())
    out.TrackName = QByteArray(reinterpret_cast<const char*>(p), qsizetype(len));
  // Moves by the declared length, so unknown or overlong meta events leave the cursor at the next
  // delta time.
  c.pos += len;
  return true;
}

bool ReadTrack(ByteCursor c, bool firstTrack, MidiFileData& out, QVector<TempoChange>& tempi, TrackResult& track) {
  qint64 tick = 0;
  quint8 running = 0;  // the last channel status; meta and sysex events leave it as it was
  bool endOfTrack = false;
  // A chunk that runs out without an end-of-track event is accepted; bytes behind that event are
  // not read.
  while (c.pos < c.end && !endOfTrack) {
    quint32 delta;
    quint8 b;
    if (!c.Vlq(delta) || !c.Byte(b)) return false;
    tick += delta;
    quint8 status = b;
    if (b < 0x80) {
      if (!running) return false;
      status = running;
      // The byte was already the first data byte, so it goes back. After 90 3C 64, the bytes 00 3E
      // 64 mean a delta of 0 and another 90 message.
      --c.pos;
    }
    if (status < 0xF0) {
      running = status;
      MidiFileEvent e;
      e.Tick = tick;
      e.Status = status;
      if (!c.Byte(e.Data1)) return false;
      quint8 kind = status & 0xF0;
      if (kind != 0xC0 && kind != 0xD0 && !c.Byte(e.Data2)) return false;
      e.Data1 &= 0x7F;
      e.Data2 &= 0x7F;
      out.ChannelsUsed |= quint16(1u << (status & 0x0F));
      out.Events.append(std::move(e));
    } else if (status == 0xFF) {
      if (!ReadMeta(c, tick, firstTrack, out, tempi, endOfTrack)) return false;
    } else if (status == 0xF0 || status == 0xF7) {
      quint32 len;
      if (!c.Vlq(len) || !c.Has(len)) return false;
      // F7 packets are stepped over and leave no event.
      if (status == 0xF0) {
        MidiFileEvent e;
        e.Tick = tick;
        e.Status = 0xF0;
        e.Payload = QByteArray(reinterpret_cast<const char*>(c.data + c.pos), qsizetype(len));
        if (e.Payload.endsWith('\xF7')) e.Payload.chop(1);
        out.Events.append(std::move(e));
      }
      c.pos += len;
    } else {
      return false;  // system common and real-time bytes have no place in a file
    }
  }
  // Includes the delta before the end-of-track event, so silence at the end counts towards the
  // length.
  track.EndTick = tick;
  return true;
}

// Milliseconds for every event and for the end, walking the tempo map once.
void ApplyTempoMap(MidiFileData& out, quint16 division, QVector<TempoChange> tempi, qint64 endTick) {
  if (division & 0x8000) {
    // frames per second (29 stands for 29.97) and ticks per frame: tempo plays no part
    int fps = -qint8(division >> 8);
    // The high byte is the negated frame rate: division E728 gives 25 frames of 40 ticks, 1000
    // ticks a second. The caller has refused a zero low byte, which would divide by zero here.
    double perSecond = (fps == 29 ? 29.97 : fps) * (division & 0xFF);
    for (MidiFileEvent& e : out.Events) e.Ms = e.Tick * 1000.0 / perSecond;
    out.LengthMs = endTick * 1000.0 / perSecond;
    return;
  }
  // At equal ticks the change read last wins, because the earlier one's segment has no length.
  std::stable_sort(tempi.begin(), tempi.end(), [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
  qint64 segTick = 0;
  double segMs = 0;
  double msPerTick = 500000.0 / 1000.0 / division;
  qsizetype next = 0;
  // Only moves forward, so ticks must come in rising order. With division 480 and the starting
  // 500000 µs per quarter, tick 480 is at 500 ms; after a change to 250000 there, tick 960 is at
  // 750 ms.
  auto at = [&](qint64 tick) {
    while (next < tempi.size() && tempi[next].Tick <= tick) {
      segMs += (tempi[next].Tick - segTick) * msPerTick;
      segTick = tempi[next].Tick;
      msPerTick = tempi[next].MicrosPerQuarter / 1000.0 / division;
      ++next;
    }
    return segMs + (tick - segTick) * msPerTick;
  };
  for (MidiFileEvent& e : out.Events) e.Ms = at(e.Tick);
  out.LengthMs = at(endTick);
}

// A RIFF "RMID" file carries the MIDI file in its "data" chunk.
bool UnwrapRiff(const QByteArray& bytes, QByteArray& smf) {
  const quint8* p = reinterpret_cast<const quint8*>(bytes.constData());
  qsizetype size = bytes.size();
  if (size < 12 || memcmp(p + 8, "RMID", 4) != 0) return false;
  qsizetype end = std::min<qsizetype>(size, 8 + qsizetype(LittleEndian32(p + 4)));
  qsizetype pos = 12;
  while (end - pos >= 8) {
    qsizetype len = qsizetype(LittleEndian32(p + pos + 4));
    if (len > end - pos - 8) return false;
    if (memcmp(p + pos, "data", 4) == 0) {
      smf = bytes.mid(pos + 8, len);
      return true;
    }
    // RIFF chunks are padded to even lengths: a 5-byte chunk takes 8 + 5 + 1 bytes.
    pos += 8 + len + (len & 1);
  }
  return false;
}

}  // namespace

bool ParseMidiFile(const QByteArray& input, MidiFileData& out, QString& error) {
  out = MidiFileData();
  QByteArray bytes = input;
  if (bytes.startsWith("RIFF") && !UnwrapRiff(input, bytes)) {
    error = kNotMidi;
    return false;
  }
  const quint8* p = reinterpret_cast<const quint8*>(bytes.constData());
  const qsizetype size = bytes.size();
  if (size < 14 || memcmp(p, "MThd", 4) != 0) {
    error = kNotMidi;
    return false;
  }
  quint32 headerLen = BigEndian(p + 4, 4);
  out.Format = int(BigEndian(p + 8, 2));
  quint16 division = quint16(BigEndian(p + 12, 2));
  if (headerLen < 6 || headerLen > quint32(size - 8) || division == 0 || (division & 0x8000 && !(division & 0xFF))) {
    error = kBroken;
    return false;
  }
  if (out.Format > 1) {
    error = QStringLiteral("この形式のMIDIファイルには対応していません。");
    return false;
  }
  QVector<TempoChange> tempi;
  qint64 endTick = 0;
  // A header longer than six bytes is allowed, and its extra bytes are skipped.
  qsizetype pos = 8 + qsizetype(headerLen);
  while (size - pos >= 8) {
    qsizetype len = qsizetype(BigEndian(p + pos + 4, 4));
    if (len > size - pos - 8) {
      error = kBroken;
      return false;
    }
    if (memcmp(p + pos, "MTrk", 4) == 0) {
      TrackResult track;
      ByteCursor c{p, pos + 8, pos + 8 + len};
      if (!ReadTrack(c, out.Tracks == 0, out, tempi, track)) {
        error = kBroken;
        return false;
      }
      endTick = std::max(endTick, track.EndTick);
      ++out.Tracks;
    }
    pos += 8 + len;  // chunks of other names are skipped
  }
  if (out.Tracks == 0) {
    error = QStringLiteral("トラックが見つかりません。");
    return false;
  }
  // tracks were read one after another: play order is by time, track order at equal times
  std::stable_sort(out.Events.begin(), out.Events.end(),
                   [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.Tick < b.Tick; });
  // Must follow the sort, since the tempo walk cannot go back.
  ApplyTempoMap(out, division, std::move(tempi), endTick);
  return true;
}

bool ReadMidiFile(const QString& path, MidiFileData& out, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.exists() ? QStringLiteral("ファイルを読めません。") : QStringLiteral("ファイルが見つかりません。");
    return false;
  }
  if (f.size() > kMaxMidiFileBytes) {
    error = QStringLiteral("MIDIファイルが大きすぎます。");
    return false;
  }
  // The cap holds even if the file grows after the size check. A failed read gives no bytes, which
  // the parser refuses as not MIDI.
  return ParseMidiFile(f.read(kMaxMidiFileBytes), out, error);
}

}  // namespace kiv
