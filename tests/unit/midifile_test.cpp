// The MIDI file reader and the MIDI file player on a synth without audio.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "media/midifile.h"
#include "media/midiout.h"
#include "media/midiplayer.h"
#include "test_app.h"

using namespace kiv;

namespace {

// The low n bytes are written, highest first: Be(480, 2) gives 01 E0. Bits above n bytes are
// dropped.
QByteArray Be(quint32 v, int n) {
  QByteArray b;
  for (int i = n - 1; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
  return b;
}

// The length is computed from the body and so always agrees with it. A test that needs a wrong
// length has to patch the finished bytes.
QByteArray Chunk(const char* id, const QByteArray& body) { return QByteArray(id, 4) + Be(body.size(), 4) + body; }

// The track count in the header comes from the list, so an empty list gives a header that declares
// none. The default division is 480 ticks a beat.
QByteArray Smf(int format, const QList<QByteArray>& tracks, quint16 division = 480) {
  QByteArray out = Chunk("MThd", Be(format, 2) + Be(tracks.size(), 2) + Be(division, 2));
  for (const QByteArray& t : tracks) out += Chunk("MTrk", t);
  return out;
}

// Values are taken as int so that bytes above 0x7F can be listed without a narrowing error where
// char is signed. Zeros are kept as ordinary bytes.
QByteArray Bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(char(v));
  return b;
}

const QByteArray kEnd = Bytes({0x00, 0xFF, 0x2F, 0x00});

// Track 0: a cp932 name, 120 bpm, then 240 bpm from beat 1; track 1: a note
// of one beat at 120 and one at 240, the second written with running status.
QByteArray TwoTrackFile() {
  QByteArray name = QByteArray::fromHex("83418362834e");  // ロック in cp932
  // The delta 83 60 is 3 * 128 + 96 = 480 ticks, one beat. Tempos are microseconds a beat: 07 A1
  // 20 is 500000, or 120 bpm, and 03 D0 90 is 250000, or 240 bpm. The first beat thus takes 500 ms
  // and the second 250.
  QByteArray t0 = Bytes({0x00, 0xFF, 0x03, int(name.size())}) + name + Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                  Bytes({0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) + Bytes({0x83, 0x60, 0xFF, 0x2F, 0x00});
  // After the first delta of 480 the bytes 3C 00 come without a status, so the 0x90 before them
  // still applies, and velocity 0 makes them a note-off. The second note has a real 0x80 for its
  // end, so both forms are covered.
  QByteArray t1 = Bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00, 0x00, 0x3E, 0x64,
                         0x83, 0x60, 0x80, 0x3E, 0x00}) + kEnd;
  return Smf(1, {t0, t1});
}

QByteArray Le(quint32 v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

// a RIFF file with an INFO list before the data chunk, as editors write them
QByteArray Rmi(const QByteArray& smf) {
  QByteArray data = QByteArray("data") + Le(smf.size()) + smf;
  // RIFF chunks are padded to an even length. The pad byte is left out of the data chunk's own
  // size but counts in the outer one.
  if (smf.size() & 1) data += '\0';
  // The LIST holds nothing but its four-byte type, so its size is 4 and the data chunk follows at
  // once.
  QByteArray riff = QByteArray("RMIDLIST") + Le(4) + "INFO" + data;
  return QByteArray("RIFF") + Le(riff.size()) + riff;
}

}  // namespace

TEST(MidiFile, TempoMapGivesMillisecondsAndLength) {
  // The bare file and the RIFF one must give identical results, so the wrapper may not shift times
  // or counts.
  for (const QByteArray& bytes : {TwoTrackFile(), Rmi(TwoTrackFile())}) {
    MidiFileData f;
    QString error;
    ASSERT_TRUE(ParseMidiFile(bytes, f, error)) << error.toStdString();
    EXPECT_EQ(f.Format, 1);
    EXPECT_EQ(f.Tracks, 2);
    EXPECT_EQ(f.TrackName, QByteArray::fromHex("83418362834e"));
    // The five are the program change and four note messages. Name, tempo and end events are not
    // in the list, though the tempo from track 0 sets the times of track 1.
    ASSERT_EQ(f.Events.size(), 5);
    // program, on at 0; off (running status, velocity 0) and on at 500; off at 750
    const double ms[] = {0, 0, 500, 500, 750};
    const int status[] = {0xC0, 0x90, 0x90, 0x90, 0x80};
    for (int i = 0; i < 5; ++i) {
      EXPECT_DOUBLE_EQ(f.Events[i].Ms, ms[i]) << i;
      EXPECT_EQ(f.Events[i].Status, status[i]) << i;
    }
    EXPECT_EQ(f.Events[3].Data1, 0x3E);
    // Both tracks end at tick 960: 480 ticks at 500 ms a beat and 480 at 250 make 750.
    EXPECT_DOUBLE_EQ(f.LengthMs, 750);
    // The value is a bit mask with bit 0 for channel 0; the next test expects bit 9 for channel 9.
    EXPECT_EQ(f.ChannelsUsed, 1);
  }
}

TEST(MidiFile, FramesPerSecondDivisionIgnoresTempo) {
  // 25 frames of 40 ticks: 1000 ticks a second
  QByteArray t = Bytes({0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00, 0x00, 0x99, 0x24, 0x40, 0x87, 0x68, 0x89, 0x24, 0x00}) + kEnd;
  MidiFileData f;
  QString error;
  // The high byte 0xE7 is -25 as a signed byte, which marks frames per second, and 0x28 is 40
  // ticks a frame. The delta 87 68 is 7 * 128 + 104 = 1000 ticks, so the second event falls at
  // 1000 ms whatever the tempo event says.
  ASSERT_TRUE(ParseMidiFile(Smf(0, {t}, 0xE728), f, error));
  ASSERT_EQ(f.Events.size(), 2);
  EXPECT_DOUBLE_EQ(f.Events[1].Ms, 1000);
  EXPECT_EQ(f.ChannelsUsed, 1 << 9);
}

TEST(MidiFile, MalformedFilesAreErrors) {
  const QByteArray good = TwoTrackFile();
  QByteArray longTrack = good;
  // Offset 21 is the low byte of the first track's length. It goes from 30 to 127 while only 61
  // bytes follow in the whole file.
  longTrack[14 + 7] = char(0x7F);  // first track's length runs past the file
  const QList<QByteArray> bad = {
      QByteArray(),
      QByteArray("MThd"),
      QByteArray("RIFF\x10\0\0\0RMIDLIST", 16),                       // no data chunk
      Smf(2, {kEnd}),                                                 // sequences of patterns
      Smf(0, {kEnd}, 0),                                              // no time division
      Smf(0, {}),                                                     // no track
      Smf(0, {Bytes({0x00, 0x3C, 0x40})}),                            // running status before any status
      Smf(0, {Bytes({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40})}),  // five-byte delta
      Smf(0, {Bytes({0x00, 0xFF, 0x03, 0x10, 0x41})}),                // meta longer than its track
      Smf(0, {Bytes({0x00, 0xF0, 0x7F})}),                            // sysex longer than its track
      Smf(0, {Bytes({0x00, 0x90, 0x3C})}),                            // note cut short
      Smf(0, {Bytes({0x00, 0xF8})}),                                  // real-time byte
      longTrack,
  };
  for (int i = 0; i < bad.size(); ++i) {
    MidiFileData f;
    QString error;
    // A refusal must come with a text too. The index printed on failure tells which entry of the
    // list was accepted.
    EXPECT_FALSE(ParseMidiFile(bad[i], f, error)) << i;
    EXPECT_FALSE(error.isEmpty()) << i;
  }
}

TEST(MidiFile, EveryCutAndFlipIsHandled) {
  // each prefix and random corruptions: an answer either way, never a bad read
  const QByteArray good = TwoTrackFile();
  for (int n = 0; n < good.size(); ++n) {
    MidiFileData f;
    QString error;
    // The result is ignored because the test does not say which prefixes parse; it only needs the
    // call to return.
    ParseMidiFile(good.left(n), f, error);
  }
  // The fixed seed repeats the same corruptions on each run, so a failing round can be reproduced.
  QRandomGenerator rng(25);
  for (int round = 0; round < 2000; ++round) {
    QByteArray b = good;
    // The three positions may coincide and a byte may get its old value, so a round can leave a
    // readable file. That is why acceptance is allowed below.
    for (int k = 0; k < 3; ++k) b[rng.bounded(int(b.size()))] = char(rng.bounded(256));
    MidiFileData f;
    QString error;
    if (ParseMidiFile(b, f, error)) {
      EXPECT_GE(f.LengthMs, 0);
    }
  }
}

TEST(MidiFile, MissingAndOversizedFiles) {
  QTemporaryDir dir;
  MidiFileData f;
  QString error;
  EXPECT_FALSE(ReadMidiFile(dir.filePath("none.mid"), f, error));
  EXPECT_FALSE(error.isEmpty());
  QFile big(dir.filePath("big.mid"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(TwoTrackFile());
  // The file begins with valid MIDI data and is stretched to one byte over the limit, so its size
  // is what gets it refused.
  big.resize(kMaxMidiFileBytes + 1);
  big.close();
  // Without this, the text left by the missing file would satisfy the next check.
  error.clear();
  EXPECT_FALSE(ReadMidiFile(big.fileName(), f, error));
  EXPECT_FALSE(error.isEmpty());
}

class MidiPlayerTest : public ::testing::Test {
 protected:
  // MidiOut is shared between tests, so it is closed after the environment is set, and each test
  // starts without an output opened under earlier settings.
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_AUDIO", "null");
    qunsetenv("KIVARO_MIDI");
    qunsetenv("KIVARO_SOUNDFONT");
    MidiOut::Close();
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("two.mid");
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TwoTrackFile());
  }
  void TearDown() override {
    MidiOut::Close();
    qunsetenv("KIVARO_AUDIO");
  }
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(MidiPlayerTest, PlaysToItsEndAndStops) {
  QString error;
  auto p = MidiFilePlayer::Open(path_, error);
  ASSERT_TRUE(p) << error.toStdString();
  EXPECT_EQ(p->LengthMs(), 750);
  EXPECT_EQ(p->TrackName(), QByteArray::fromHex("83418362834e"));
  EXPECT_FALSE(p->Playing());
  p->Play();
  EXPECT_TRUE(p->Playing());
  // Playback follows real time. The lower bound of 150 allows 50 ms of lag on the 200 slept, and
  // the second sleep takes the total to 950, well past the end at 750.
  QThread::msleep(200);
  const qint64 pos = p->PositionMs();
  EXPECT_GE(pos, 150);
  EXPECT_LT(pos, 750);
  QThread::msleep(750);
  EXPECT_FALSE(p->Playing());
  EXPECT_EQ(p->PositionMs(), 750);
}

TEST_F(MidiPlayerTest, PauseSeekAndPlayRange) {
  QString error;
  auto p = MidiFilePlayer::Open(path_, error);
  ASSERT_TRUE(p);
  // The two arguments are a start and an end in milliseconds. After 100 ms the position should be
  // near 200, and the bound of 180 leaves some slack.
  p->Play(100, 400);
  QThread::msleep(100);
  p->Pause();
  EXPECT_TRUE(p->Paused());
  EXPECT_FALSE(p->Playing());
  const qint64 held = p->PositionMs();
  EXPECT_GE(held, 180);
  QThread::msleep(100);
  EXPECT_EQ(p->PositionMs(), held);
  p->Resume();
  EXPECT_TRUE(p->Playing());
  // About 200 ms of the range remain after the pause, so this wait outlasts it.
  QThread::msleep(450);
  EXPECT_FALSE(p->Playing());
  EXPECT_EQ(p->PositionMs(), 400);  // stopped at its end point, not the file's
  // Seeks are clamped to the file: 5000 lands on 750 and -3 on 0.
  p->Seek(5000);
  EXPECT_EQ(p->PositionMs(), 750);
  p->Seek(-3);
  EXPECT_EQ(p->PositionMs(), 0);
  p->Play(600);
  p->Stop();
  EXPECT_FALSE(p->Playing());
  EXPECT_FALSE(p->Paused());
  // Stop leaves the position where playing had got to and does not rewind to the start.
  EXPECT_GE(p->PositionMs(), 600);
  p->SetVolume(5000);
  EXPECT_EQ(p->Volume(), 1000);
}

TEST_F(MidiPlayerTest, MissingSoundFontOrBadFileIsRefused) {
  QString error;
  // Environment values are bytes, so the path goes through Qt's file-name encoding.
  qputenv("KIVARO_SOUNDFONT", QFile::encodeName(dir_.filePath("none.sf2")));
  EXPECT_FALSE(MidiFilePlayer::Open(path_, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(MidiOut::Handle(), 0);
  // The missing sound font must be out of the way, or it could be the cause of the refusal
  // expected for the text file.
  qunsetenv("KIVARO_SOUNDFONT");
  QFile f(dir_.filePath("text.mid"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a midi file at all");
  f.close();
  error.clear();
  EXPECT_FALSE(MidiFilePlayer::Open(f.fileName(), error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(MidiPlayerTest, SoundFontNamedByFileOrFolder) {
  // a folder is searched; a file that is no sound font is passed over
  QFile text(dir_.filePath("a.sf2"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("RIFF but not a sound font");
  text.close();
  QString error;
  qputenv("KIVARO_SOUNDFONT", QFile::encodeName(dir_.path()));
  EXPECT_FALSE(MidiOut::Acquire(error));
  EXPECT_FALSE(error.isEmpty());
  // The link itself can be made without its target, so the sound font must be installed at this
  // path for the Acquire below to succeed. The text file a.sf2 stays in the folder and has to be
  // passed over.
  ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"), dir_.filePath("b.sf2")));
  const qint64 before = MidiOut::Handle();
  EXPECT_EQ(before, 0);
  auto out = MidiOut::Acquire(error);
  ASSERT_TRUE(out) << error.toStdString();
  EXPECT_GT(MidiOut::Handle(), 0);
  EXPECT_EQ(MidiOut::Acquire(error), out);  // one shared output
  // Close takes effect although out still holds the object: the handle returns to 0 and there is
  // no current output.
  MidiOut::Close();
  EXPECT_EQ(MidiOut::Handle(), 0);
  EXPECT_FALSE(MidiOut::Current());
}
