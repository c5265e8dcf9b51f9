// The media player's text helpers and the command-string interpreter's
// answers to strings it must refuse.
#include <QFile>
#include <QTemporaryDir>

#include "headless_fixture.h"
#include "media/mci.h"
#include "media/mediastate.h"

namespace {

// The result is a format 0 file with a single track and a division of 0x01E0, 480 ticks a beat.
// The size 14 is passed because the header holds zero bytes, and a constructor without a size
// would stop at the first one. Track bytes therefore start at offset 22: 14 for the header, 4 for
// the id, 4 for the length.
QByteArray MidiWithTrack(const QByteArray& track) {
  QByteArray b("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14);
  b += "MTrk";
  const quint32 n = quint32(track.size());
  // MIDI lengths are stored high byte first. The cast to char keeps the low eight bits of each
  // shift, so a track of 12 bytes writes 00 00 00 0C.
  b += char(n >> 24);
  b += char(n >> 16);
  b += char(n >> 8);
  b += char(n);
  return b + track;
}

}  // namespace

// Minutes are not carried into hours and may take three digits: 3725 is 62 * 60 + 5, giving 62:05.
TEST(MediaText, FormatMinSec) {
  const struct {
    qint64 seconds;
    const char* text;
  } cases[] = {{0, "00:00"}, {59, "00:59"}, {62, "01:02"}, {3725, "62:05"}, {6000, "100:00"}};
  for (const auto& c : cases) EXPECT_EQ(kiv::FormatMinSec(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(MediaText, ReadMidiTitle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // One path serves all the calls, so Truncate is needed to keep the tail of a longer earlier file
  // out of a shorter one. Closing flushes the bytes before ReadMidiTitle opens the path.
  auto title = [&](const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("t.mid"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    return kiv::ReadMidiTitle(path);
  };
  // The track is a delta of 0, the name event FF 03 with length 4 and its text, then the
  // end-of-track event: 4 + 4 + 4 = 12 bytes. Literals below are split before letters such as a
  // and c, which a hex escape would otherwise swallow as digits.
  EXPECT_EQ(title(MidiWithTrack(QByteArray("\0\xFF\x03\x04Kivo\0\xFF\x2F\0", 12))), QStringLiteral("Kivo"));
  // a text event counts as well; the first of the two wins
  EXPECT_EQ(title(MidiWithTrack(QByteArray("\0\xFF\x01\x02" "ab\0\xFF\x03\x01" "c\0\xFF\x2F\0", 15))), QStringLiteral("ab"));
  // a name of 200 bytes: length bytes 129, 72
  QByteArray longName(200, 'n');
  // Lengths carry seven bits a byte with the top bit marking that more follow: 0x81 0x48 is 1 *
  // 128 + 72 = 200.
  EXPECT_EQ(title(MidiWithTrack(QByteArray("\0\xFF\x03\x81\x48", 5) + longName + QByteArray("\0\xFF\x2F\0", 4))),
            QString::fromLatin1(longName));
  // code page 932: 「曲」
  EXPECT_EQ(title(MidiWithTrack(QByteArray("\0\xFF\x03\x02\x8B\xC8\0\xFF\x2F\0", 10))), QStringLiteral("曲"));
  // A file of the wrong kind gets a message in place of a title, while the damaged files further
  // down give an empty string.
  EXPECT_EQ(title(QByteArray("RIFF") + QByteArray(40, 'x')), QStringLiteral("MIDIファイルではありません"));
  // a RIFF MIDI file: the title of the file in its data chunk
  const QByteArray smf = MidiWithTrack(QByteArray("\0\xFF\x03\x03rmi\0\xFF\x2F\0", 11));
  // The LIST chunk of two bytes has to be stepped over to reach the data chunk. The outer RIFF
  // size stays zero, so the title must be found without relying on it.
  QByteArray riff("RIFF\0\0\0\0RMIDLIST\x02\0\0\0xxdata", 26);
  // RIFF sizes go low byte first, the reverse of the MIDI lengths inside.
  for (int i = 0; i < 4; ++i) riff += char(quint32(smf.size()) >> (8 * i));
  EXPECT_EQ(title(riff + smf), QStringLiteral("rmi"));
  EXPECT_EQ(title(QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrX\0\0\0\x01\0\0\0\0", 26)),
            QStringLiteral("トラックが見つかりません"));
  // a length past the file, a name longer than its track, a short file: nothing
  QByteArray past = MidiWithTrack(QByteArray("\0\xFF\x03\x04Kivo", 8));
  // Offset 21 is the low byte of the track length, so the length goes from 8 to 127 with only 8
  // bytes following.
  past[21] = char(0x7F);
  EXPECT_EQ(title(past), QString());
  EXPECT_EQ(title(MidiWithTrack(QByteArray("\0\xFF\x03\x7F" "abcdefgh", 12))), QString());
  EXPECT_EQ(title(QByteArray("MThd", 4)), QString());
  EXPECT_EQ(kiv::ReadMidiTitle(dir.filePath(QStringLiteral("none.mid"))), QString());
}

class MciStrings : public HeadlessEngineTest {};

TEST_F(MciStrings, RefusedCommands) {
  // Rows that name a nonexistent file but carry a bad type or option expect the error for that
  // option, so options are judged before the file is looked for. The row in capitals expects the
  // not-open error and not the unknown-command one, since verbs match in either case.
  const struct {
    const char* command;
    int error;
  } cases[] = {
      {"", kiv::MciNoCommand},
      {"   ", kiv::MciNoCommand},
      {"fly kivmedia", kiv::MciUnknownCommand},
      {"status kivmedia mode", kiv::MciNotOpen},
      {"PLAY Kivmedia", kiv::MciNotOpen},
      {"close kivmedia", kiv::MciNotOpen},
      {"status cdaudio mode", kiv::MciNoCdDevice},
      {"open cdaudio", kiv::MciNoCdDevice},
      {"open d: type cdaudio alias cd", kiv::MciNoCdDevice},
      {"open", kiv::MciMissingParameter},
      {"open \"/nonexistent/a b.wav\" alias x", kiv::MciFileNotFound},
      {"open \"/nonexistent/a.wav\" type floppy alias x", kiv::MciBadDeviceType},
      {"open \"/nonexistent/a.wav\" alias x bogus", kiv::MciBadParameter},
      {"open \"/nonexistent/a.avi\" alias x parent 0", kiv::MciBadParameter},
      {"play", kiv::MciMissingParameter},
  };
  for (const auto& c : cases) {
    // The reply starts filled so that a refused command has to clear it; one left untouched would
    // fail the check below.
    QString reply = QStringLiteral("old");
    EXPECT_EQ(kiv::MciExecute(QString::fromUtf8(c.command), reply), c.error) << c.command;
    EXPECT_TRUE(reply.isEmpty()) << c.command;
    EXPECT_FALSE(kiv::MciErrorText(c.error).isEmpty());
  }
  QString reply;
  // Closing all devices succeeds even when none is open, unlike closing one by name.
  EXPECT_EQ(kiv::MciExecute(QStringLiteral("close all"), reply), 0);
  EXPECT_EQ(kiv::MciQuietMode(QStringLiteral("kivmedia")), QString());
}

// Half a second of silence, 8 kHz, 8 bits, mono.
QString WriteWave(const QString& path) {
  // At 8000 samples a second, 4000 samples last 500 ms, the length the status row expects. With
  // one byte a sample, n is also the size of the data.
  const quint32 n = 4000;
  QByteArray b("RIFF");
  auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
  auto put16 = [&](quint16 v) { b += char(v); b += char(v >> 8); };
  // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk with its header, 8
  // for the data header, then the samples, 4036 here.
  put32(36 + n);
  b += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(8000);
  put32(8000);
  put16(1);
  put16(8);
  b += "data";
  put32(n);
  // Samples of 8 bits are unsigned, so silence is the midpoint 0x80 and not zero.
  b += QByteArray(int(n), char(0x80));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(b);
  return path;
}

TEST_F(MciStrings, OneOpenDevice) {
  qputenv("KIVARO_AUDIO", "null");
  QTemporaryDir dir;
  const QString wav = WriteWave(dir.filePath(QStringLiteral("say \"hi\".wav")));
  // the structured open takes any name; a string can quote only names without quotes
  ASSERT_EQ(kiv::MciOpen({wav, QString(), QStringLiteral("Snd"), nullptr}), 0);
  // The alias differs from the open one only in case and is still taken.
  EXPECT_EQ(kiv::MciOpen({wav, QString(), QStringLiteral("snd"), nullptr}), kiv::MciAliasInUse);
  // The rows are one session on a single device, so their order matters: volume, speed and
  // position are read back after the row that set them, and the last row needs the close before
  // it. Against a length of 500, a seek to 300 is accepted while 600 and 900 are out of range.
  const struct {
    const char* command;
    int error;
    const char* reply;
  } cases[] = {
      {"status SND mode", 0, "stopped"},
      {"status snd length", 0, "500"},
      {"status snd number of tracks", 0, "1"},
      {"status snd length track 2", kiv::MciOutOfRange, ""},
      {"status snd weight", kiv::MciBadParameter, ""},
      {"set snd time format milliseconds", 0, ""},
      {"set snd time format tmsf", kiv::MciBadParameter, ""},
      {"setaudio snd volume to 1001", kiv::MciOutOfRange, ""},
      {"setaudio snd volume to 250", 0, ""},
      {"status snd volume", 0, "250"},
      {"setaudio snd speed 2000", 0, ""},
      {"status snd speed", 0, "2000"},
      {"seek snd to 300", 0, ""},
      {"status snd position", 0, "300"},
      {"seek snd to 900", kiv::MciOutOfRange, ""},
      {"seek snd to start", 0, ""},
      {"play snd from 600", kiv::MciOutOfRange, ""},
      {"play snd from x", kiv::MciBadParameter, ""},
      {"put snd window at 0 0 10 10", kiv::MciUnsupported, ""},
      {"where snd source", kiv::MciUnsupported, ""},
      {"play snd", 0, ""},
      {"status snd mode", 0, "playing"},
      {"pause snd", 0, ""},
      {"status snd mode", 0, "paused"},
      {"resume snd", 0, ""},
      {"stop snd wait", 0, ""},
      {"status snd mode", 0, "stopped"},
      {"close snd", 0, ""},
      {"status snd mode", kiv::MciNotOpen, ""},
  };
  for (const auto& c : cases) {
    QString reply;
    EXPECT_EQ(kiv::MciExecute(QString::fromUtf8(c.command), reply), c.error) << c.command;
    EXPECT_EQ(reply, QString::fromUtf8(c.reply)) << c.command;
  }
  // This also closes the device when the close row has failed, so it can't stay open for a later
  // test.
  kiv::MciCloseAll();
}
